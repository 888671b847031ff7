#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // Creates an object in the scene being built, or else the active scene; under a parent it
    // joins the parent's scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    bool isStatic() const { return isStatic_; }
    void setStatic(bool isStatic) { isStatic_ = isStatic; }
    // The name path from the root, joined by '/'.
    std::string path() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    // True from the end of the frame in which Destroy was called until the object is freed.
    bool isBeingDestroyed() const { return destroying_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) found.push_back(t);
        }
        return found;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

    // Active objects only. A name containing '/' is a path from a root object.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Transform;
    friend class Runtime;
    friend class Scene;

    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Behaviour> component);
    void OnParentChanged(bool wasActive);
    void ApplyActivation(bool wasActive);
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) found.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren(found, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool isStatic_ = false;
    bool activeSelf_ = true;
    bool destroying_ = false;
    Scene* scene_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Behaviour>> components_;
};

// Takes effect at the end of the frame: the object (with its children) or component then gets
// OnDisable and OnDestroy, and every Ref to it reads empty.
void Destroy(Object* target);
void Destroy(Object* target, float delaySeconds);
template <class T>
void Destroy(const Ref<T>& target) {
    Destroy(target.get());
}
// Moves the object's root into the scene that is never unloaded.
void DontDestroyOnLoad(GameObject* object);

std::vector<GameObject*> AllGameObjects(bool includeInactive);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* go : AllGameObjects(includeInactive)) {
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    for (GameObject* go : AllGameObjects(includeInactive)) {
        for (T* t : go->GetComponents<T>()) found.push_back(t);
    }
    return found;
}

}  // namespace engine
