/*
 * Covers how an object takes part in the hierarchy: activation, lookup by name, path or tag, and
 * handing creation, attachment and destruction to the current Runtime. An object is active only if
 * its own flag and those of all its ancestors are set. SetActive and OnParentChanged both end in
 * ApplyActivation, which compares activity before and after the change, tells the runtime about
 * each component and recurses into the children.
 */
#include "engine/core/game_object.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Refs must read empty before the first component goes. The slots then turn null one by one,
    // which GetComponent tolerates because dynamic_cast of null yields null.
    MarkDead();
    for (auto& c : components_) c.reset();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Runtime::Current().CreateObject(std::move(name), parent);
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("layer " + std::to_string(layer) + " is outside 0-31; kept " + std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

std::string GameObject::path() const {
    std::string result = name_;
    // Prepends one ancestor per step: "C", then "B/C", then "A/B/C".
    for (const Transform* t = transform_.parent(); t; t = t->parent()) {
        result = t->gameObject().name() + "/" + result;
    }
    return result;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject().activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Must be read before the flag changes, as ApplyActivation acts only on a difference.
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    ApplyActivation(wasActive);
}

// Sends OnEnable/OnDisable (and a first Awake) down the hierarchy when its activity changed.
void GameObject::ApplyActivation(bool wasActive) {
    bool isActive = activeInHierarchy();
    // Under an inactive parent both values are false, so toggling the object's own flag sends
    // nothing.
    if (wasActive == isActive || destroying_) return;
    Runtime& rt = Runtime::Current();
    // Indexing with a fresh size keeps the loop valid if a call appends a component; c refers to
    // the component, not to its slot.
    for (size_t i = 0; i < components_.size(); ++i) {
        Behaviour& c = *components_[i];
        if (isActive) {
            rt.OnActivated(c);
        } else {
            rt.OnDeactivated(c);
            // Deactivation ends an object's routines; disabling a single component does not.
            rt.routines().StopAll(c);
        }
    }
    // A child's own flag can hide it whatever its parent does.
    auto children = transform_.children();
    for (Transform* child : children) {
        GameObject& go = child->gameObject();
        // With its own flag set, the child was active exactly when this object was, so the same
        // wasActive holds for it.
        if (go.activeSelf_) go.ApplyActivation(wasActive);
    }
}

void GameObject::OnParentChanged(bool wasActive) {
    Transform* parent = transform_.parent();
    // The scene follows the new parent before activation is applied; an object detached to the
    // root keeps its scene.
    if (parent && parent->gameObject().scene_ != scene_) {
        Runtime::Current().MoveToScene(*this, *parent->gameObject().scene_);
    }
    ApplyActivation(wasActive);
}

void GameObject::Attach(std::unique_ptr<Behaviour> component) {
    Runtime::Current().Attach(*this, std::move(component));
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    bool rootOnly = nameOrPath.front() == '/';
    if (rootOnly) nameOrPath.remove_prefix(1);
    auto slash = nameOrPath.find('/');
    // "A/B/C" splits into root "A" and rest "B/C". A leading slash changes nothing here, since
    // paths start at a root anyway.
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        std::string_view rest = nameOrPath.substr(slash + 1);
        for (Scene* scene : Runtime::Current().loadedScenes()) {
            for (GameObject* root : scene->GetRootGameObjects()) {
                // Roots may share a name, so a failed search below one goes on to the next.
                if (root->name() != rootName || !root->activeInHierarchy()) continue;
                Transform* found = root->transform().Find(rest);
                if (found && found->gameObject().activeInHierarchy()) return &found->gameObject();
            }
        }
        return nullptr;
    }
    for (GameObject* go : AllGameObjects(false)) {
        if (go->name() == nameOrPath && (!rootOnly || !go->transform().parent())) return go;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : AllGameObjects(false)) {
        if (go->tag_ == tag) return go;
    }
    return nullptr;
}

// Objects never given a tag carry "Untagged", so searching for that word returns them.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (GameObject* go : AllGameObjects(false)) {
        if (go->tag_ == tag) found.push_back(go);
    }
    return found;
}

std::vector<GameObject*> AllGameObjects(bool includeInactive) {
    std::vector<GameObject*> all;
    for (Scene* scene : Runtime::Current().loadedScenes()) {
        for (auto& go : scene->objects()) {
            // Skips objects under destruction even when inactive ones are wanted.
            if (go->isBeingDestroyed() || !go->IsAlive()) continue;
            if (includeInactive || go->activeInHierarchy()) all.push_back(go.get());
        }
    }
    return all;
}

void Destroy(Object* target) {
    Runtime::Current().Destroy(target, 0.0f);
}

void Destroy(Object* target, float delaySeconds) {
    Runtime::Current().Destroy(target, delaySeconds);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) Runtime::Current().DontDestroyOnLoad(object->transform().root().gameObject());
}

}  // namespace engine
