/*
 * Runs one engine world: it owns the scenes with their objects, the routines, the systems and the
 * clock, and calls the components' life-cycle hooks. A component goes from Attach through
 * OnActivated (Awake, OnEnable) to RunPendingStarts and joins the per-frame lists once started;
 * OnDeactivated and the destroy methods take it out again. Frame advances the clock and calls the
 * phases in a fixed order. Destroys, and scene loads asked for during a frame, are queued for
 * EndOfFrame so that running code keeps its objects.
 */
#include "engine/core/runtime.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

namespace engine {
namespace {

// Pre-order, so a parent comes before its children.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

Runtime::Runtime()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      active_(std::make_unique<Scene>("", -1)) {
    live_.push_back(this);
    current_ = this;
}

Runtime::~Runtime() {
    // Its objects go in their own world, even when a newer runtime is current.
    current_ = this;
    // Objects go first: destroying them calls OnDestroy, stops routines and notifies the systems,
    // so all of those must still exist.
    UnloadScene(*active_);
    UnloadScene(*persistent_);
    routines_.Clear();
    // Newest first, each leaving the index before it goes, so nothing finds a dying system.
    while (!systems_.empty()) {
        std::unique_ptr<RuntimeSystem> system = std::move(systems_.back());
        systems_.pop_back();
        std::erase_if(systemIndex_, [&](const auto& entry) { return entry.second == system.get(); });
    }
    locals_.Clear();
    std::erase(live_, this);
    current_ = live_.empty() ? nullptr : live_.back();
}

void Runtime::NoRuntime() {
    Log::Error("no Runtime exists on this thread; the engine was used before it was started");
    std::terminate();
}

Clock& Time::Current() {
    return Runtime::Current().clock();
}

// ---- objects and components ----

GameObject* Runtime::CreateObject(std::string name, Transform* parent) {
    Scene& scene = parent ? *parent->gameObject().scene() : *active_;
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->scene_ = &scene;
    scene.objects_.push_back(std::move(owned));
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

void Runtime::Attach(GameObject& object, std::unique_ptr<Behaviour> component) {
    Behaviour& c = *component;
    c.gameObject_ = &object;
    object.components_.push_back(std::move(component));
    if (object.destroying_) return;
    if (buildDepth_ > 0) {
        pendingAwake_.emplace_back(&c);
    } else if (object.activeInHierarchy()) {
        OnActivated(c);
    }
}

void Runtime::EndBuild() {
    // Builds nest: a prefab built inside a scene's builder brings the depth from 2 back to 1, and
    // its components wait for the scene's own end.
    if (--buildDepth_ > 0) return;
    // Everything built exists now: wake it in creation order.
    while (!pendingAwake_.empty()) {
        // Awake may build and queue more, so the batch is moved out before it is walked and the
        // outer loop repeats until the queue stays empty.
        auto batch = std::move(pendingAwake_);
        pendingAwake_.clear();
        for (auto& ref : batch) {
            Behaviour* b = ref.get();
            if (b && b->gameObject().activeInHierarchy()) OnActivated(*b);
        }
    }
}

void Runtime::OnActivated(Behaviour& b) {
    GameObject& go = *b.gameObject_;
    if (b.destroying_ || go.destroying_ || !go.activeInHierarchy()) return;
    // During a build the component is already queued to wake when the build ends.
    if (!b.awoken_ && buildDepth_ > 0) return;
    if (!b.awoken_) {
        b.awoken_ = true;
        b.Awake();
    }
    // Awake may have disabled or destroyed the component, or hidden its object, so the conditions
    // are tested afresh.
    if (!b.enabled_ || b.running_ || b.destroying_ || !go.activeInHierarchy()) return;
    b.running_ = true;
    running_.Add(b);
    b.OnEnable();
    // On first activation the frame hooks wait for Start. A component switched off and on later
    // has already started and rejoins directly, unless its OnEnable just turned it off.
    if (!b.started_) {
        pendingStarts_.emplace_back(&b);
    } else if (b.running_) {
        JoinFrameHooks(b);
    }
}

// Only started components take frame hooks, so a pass never has to ask.
void Runtime::JoinFrameHooks(Behaviour& b) {
    if (b.Uses(FrameHook::FixedUpdate)) fixedUpdaters_.Add(b);
    if (b.Uses(FrameHook::Update)) updaters_.Add(b);
    if (b.Uses(FrameHook::LateUpdate)) lateUpdaters_.Add(b);
}

void Runtime::LeaveFrameHooks(Behaviour& b) {
    fixedUpdaters_.Remove(b);
    updaters_.Remove(b);
    lateUpdaters_.Remove(b);
}

template <class F>
void Runtime::RunHook(HookList& list, FrameHook hook, F&& call) {
    list.ForEach([&](Behaviour& b) {
        call(b);
        // Uses can change during the call; a component that no longer uses the hook is dropped and
        // not called in later passes.
        if (!b.Uses(hook)) list.Remove(b);
    });
}

void Runtime::OnDeactivated(Behaviour& b) {
    if (!b.running_) return;
    // Cleared first, so a nested deactivation from OnDisable returns at once and the hook runs
    // once per activation.
    b.running_ = false;
    running_.Remove(b);
    LeaveFrameHooks(b);
    b.OnDisable();
}

// By index: a system may be added from inside another's turn (a contact hook that starts the
// first tween, say), which would invalidate an iterator. A new system takes its first turn in the
// next phase.
template <class F>
void Runtime::ForEachSystem(F&& f) {
    for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
}

std::vector<Behaviour*> Runtime::RunningBehaviours() const {
    return running_.Members();
}

void Runtime::NotifyApplicationPause(bool paused) {
    for (Behaviour* b : RunningBehaviours()) b->OnApplicationPause(paused);
}

void Runtime::CompactHookLists() {
    running_.Compact();
    fixedUpdaters_.Compact();
    updaters_.Compact();
    lateUpdaters_.Compact();
}

void Runtime::RunPendingStarts() {
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : batch) {
            Behaviour* b = ref.get();
            // A component enabled twice before its Start is queued twice; started_ stops the
            // second entry. One that is disabled now is skipped, and OnActivated queues it again
            // later.
            if (b && b->running_ && !b->started_) {
                b->started_ = true;
                b->Start();
                if (b->running_) JoinFrameHooks(*b);
            }
        }
    }
}

void Runtime::Destroy(Object* target, float delaySeconds) {
    if (!target || !target->IsAlive()) return;
    if (delaySeconds > 0.0f) {
        // Measured in game time: at time 2 a delay of 0.5 is due from 2.5 on, which takes longer
        // in real time at a low time scale and doesn't come while the scale is zero.
        delayedDestroy_.emplace_back(target, clock_.time + delaySeconds);
        return;
    }
    pendingDestroy_.emplace_back(target);
}

void Runtime::ProcessDestroys() {
    for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
        if (clock_.time >= it->second) {
            if (it->first) pendingDestroy_.push_back(it->first);
            it = delayedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : batch) {
            Object* target = ref.get();
            if (!target) continue;
            if (auto* go = dynamic_cast<GameObject*>(target)) {
                if (!go->destroying_) DestroyNow(*go);
            } else if (auto* b = dynamic_cast<Behaviour*>(target)) {
                if (!b->destroying_) DestroyComponentNow(*b);
            }
        }
    }
}

void Runtime::DestroyComponentNow(Behaviour& component) {
    component.destroying_ = true;
    OnDeactivated(component);
    if (component.awoken_) component.OnDestroy();
    routines_.StopAll(component);
    auto& list = component.gameObject_->components_;
    // Searched for after the hooks, as these may have changed the list. The erase frees the
    // component, so it must come last.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void Runtime::DestroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // The whole subtree is marked before a hook runs, so no hook can wake a component in it again
    // or have ProcessDestroys destroy a part of it twice.
    for (GameObject* go : subtree) go->destroying_ = true;
    for (GameObject* go : subtree) {
        for (auto& c : go->components_) {
            c->destroying_ = true;
            OnDeactivated(*c);
        }
    }
    for (GameObject* go : subtree) {
        // By index, as OnDestroy may add a component and move the vector's storage.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Behaviour& c = *go->components_[i];
            if (c.awoken_) c.OnDestroy();
            routines_.StopAll(c);
        }
        ForEachSystem([&](RuntimeSystem& system) { system.BeforeObjectDestroyed(*go); });
    }
    // Marked dead after the last hook, so OnDestroy of one object can still reach the others in
    // the subtree.
    for (GameObject* go : subtree) {
        go->MarkDead();
        for (auto& c : go->components_) c->MarkDead();
    }
    root.transform().DetachFromParent();
    Scene& scene = *root.scene_;
    // Frees the objects, root included, so this has to be the last step.
    std::erase_if(scene.objects_,
                  [](const std::unique_ptr<GameObject>& go) { return go->destroying_ && !go->IsAlive(); });
}

void Runtime::MoveToScene(GameObject& object, Scene& target) {
    Scene* from = object.scene_;
    if (!from || from == &target) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* go : subtree) {
        auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                               [go](auto& owned) { return owned.get() == go; });
        if (it == from->objects_.end()) continue;
        // Moving leaves a null pointer behind, which is erased at once; DestroyNow and UnloadScene
        // dereference the entries.
        target.objects_.push_back(std::move(*it));
        from->objects_.erase(it);
        go->scene_ = &target;
    }
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    if (object.transform().parent()) {
        Log::Warning("DontDestroyOnLoad applies to root objects; " + object.name() + " has a parent");
        return;
    }
    MoveToScene(object, *persistent_);
}

// ---- scenes ----

void Runtime::RegisterScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

int Runtime::BuildIndexOf(const std::string& name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

Scene& Runtime::activeScene() {
    return *active_;
}

std::vector<Scene*> Runtime::loadedScenes() const {
    return {active_.get(), persistent_.get()};
}

int Runtime::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    int id = nextListenerId_++;
    sceneLoadedListeners_.emplace(id, std::move(listener));
    return id;
}

bool Runtime::LoadScene(const std::string& name) {
    if (!IsSceneRegistered(name)) {
        Log::Error("scene \"" + name + "\" does not exist");
        return false;
    }
    if (!inFrame_) {
        ActivateScene(name, nullptr);
    } else {
        // The old scene's objects may be running code right now, so the swap waits for EndOfFrame.
        // A second request in the same frame replaces the first.
        pendingScene_ = name;
    }
    return true;
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(const std::string& name) {
    if (!IsSceneRegistered(name)) {
        Log::Error("scene \"" + name + "\" does not exist");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    op->requestedFrame_ = clock_.frameCount;
    asyncLoads_.push_back(op);
    return op;
}

void Runtime::UnloadScene(Scene& scene) {
    // Roots are destroyed one by one so each subtree gets its hooks in order.
    while (!scene.objects_.empty()) {
        // The first object need not be a root, so climb to its root; DestroyNow then removes that
        // tree from the list and the loop moves on.
        GameObject& root = scene.objects_.front()->transform().root().gameObject();
        DestroyNow(root);
    }
    ForEachSystem([&](RuntimeSystem& system) { system.SceneUnloaded(); });
}

// By value: the name may be the active scene's own, which is freed by the unload.
void Runtime::ActivateScene(std::string name, std::shared_ptr<AsyncOperation> op) {
    UnloadScene(*active_);
    active_ = std::make_unique<Scene>(name, BuildIndexOf(name));
    BeginBuild();
    try {
        builders_.at(name)(*active_);
    } catch (const std::exception& e) {
        Log::Error("building scene \"" + name + "\" failed: " + e.what());
    }
    // Runs after a failed build too: what was built by then wakes, and the scene stays active.
    EndBuild();
    lastActivated_ = name;
    auto listeners = sceneLoadedListeners_;
    for (auto& [id, listener] : listeners) listener(*active_);
    if (op) {
        op->progress_ = 1.0f;
        op->isDone_ = true;
        auto callbacks = std::move(op->completed_);
        for (auto& callback : callbacks) callback();
    }
}

// ---- the frame ----

void Runtime::Frame(float unscaledDeltaSeconds) {
    inFrame_ = true;
    ++clock_.frameCount;
    float dt = std::max(0.0f, unscaledDeltaSeconds);
    clock_.unscaledDeltaTime = dt;
    clock_.unscaledTime += dt;
    clock_.realtimeSinceStartup += dt;
    // With a maximum of 0.1 and a time scale of 2, a 0.5 s hitch gives a deltaTime of 0.2, while
    // the unscaled values take the full 0.5.
    clock_.deltaTime = std::min(dt, clock_.maximumDeltaTime) * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    Input::BeginFrame();

    RunPendingStarts();
    RunFixedSteps();
    RunPendingStarts();
    RunHook(updaters_, FrameHook::Update, [](Behaviour& b) { b.Update(); });
    routines_.ResumeFrameWaits();
    ForEachSystem([&](RuntimeSystem& system) { system.AfterUpdate(); });
    RunHook(lateUpdaters_, FrameHook::LateUpdate, [](Behaviour& b) { b.LateUpdate(); });
    ForEachSystem([&](RuntimeSystem& system) { system.AfterLateUpdate(); });
    ForEachSystem([&](RuntimeSystem& system) { system.Draw(); });
    EndOfFrame();
    inFrame_ = false;
}

// Cuts game time into equal steps and carries the rest over. With a step of 0.02 and a frame delta
// of 0.05, two steps run and 0.01 is left for the next frame.
void Runtime::RunFixedSteps() {
    float frameDelta = clock_.deltaTime;
    fixedAccumulator_ += frameDelta;
    const float step = clock_.fixedDeltaTime;
    // A tiny tolerance keeps 1/60 s frames from drifting a step late through rounding.
    while (step > 0.0f && fixedAccumulator_ >= step - step * 1e-4f) {
        fixedAccumulator_ -= step;
        // FixedUpdate code may read deltaTime too, so it holds the step during the loop and gets
        // the frame's value back afterwards.
        clock_.deltaTime = step;
        clock_.inFixedTimeStep = true;
        RunHook(fixedUpdaters_, FrameHook::FixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
        ForEachSystem([&](RuntimeSystem& system) { system.FixedStep(step); });
        clock_.fixedTime += step;
        clock_.inFixedTimeStep = false;
        RunPendingStarts();
    }
    // A step taken within the tolerance leaves a tiny negative rest, dropped here.
    if (fixedAccumulator_ < 0.0f) fixedAccumulator_ = 0.0f;
    clock_.deltaTime = frameDelta;
}

void Runtime::EndOfFrame() {
    routines_.ResumeEndOfFrameWaits();
    ProcessDestroys();
    CompactHookLists();

    if (!pendingScene_.empty()) {
        // Emptied before the activation, so a LoadScene called while the new scene wakes is kept
        // for the end of the next frame.
        std::string name = std::exchange(pendingScene_, {});
        ActivateScene(name, nullptr);
    }
    for (auto it = asyncLoads_.begin(); it != asyncLoads_.end(); ++it) {
        auto op = *it;
        if (op->progress_ < 0.9f && clock_.frameCount >= op->requestedFrame_) op->progress_ = 0.9f;
        // An operation requested during Update of frame 10 shows 0.9 at the end of that frame and
        // activates at the end of frame 11 at the earliest; without allowSceneActivation it stays
        // at 0.9.
        if (op->allowSceneActivation && clock_.frameCount > op->requestedFrame_) {
            // Erased first, because the activation may request another async load and invalidate
            // the iterator; op keeps the operation alive.
            asyncLoads_.erase(it);
            ActivateScene(op->sceneName_, op);
            break;  // one activation per frame; the others wait their turn
        }
    }
    CompactHookLists();
}

}  // namespace engine
