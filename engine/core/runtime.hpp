#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/hook_list.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/runtime_local.hpp"
#include "engine/core/runtime_system.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

// Owns the loaded scenes, the component life cycle, the frame and every piece of state that
// changes while a game runs. The static APIs (Time, SceneManager, GameObject::Find, Destroy and
// the per-runtime statics) reach it through Current(): the newest runtime made on this thread.
// So each thread may run a world of its own, and a test starts from a clean one.
//
// One frame: input, pending Starts, fixed steps for the scaled time that passed (FixedUpdate,
// then each system's step), Update, routines, systems' AfterUpdate (tweens), LateUpdate,
// drawing, then the end of the frame: end-of-frame routines, destroys, scene switches.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current() {
        if (!current_) NoRuntime();
        return *current_;
    }
    static Runtime* TryCurrent() { return current_; }

    void Frame(float unscaledDeltaSeconds);
    bool InFrame() const { return inFrame_; }

    template <class T>
    T* GetSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T, class... Args>
    T& GetOrAddSystem(Args&&... args) {
        if (T* existing = GetSystem<T>()) return *existing;
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        systemIndex_[std::type_index(typeid(T))] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }

    RoutineScheduler& routines() { return routines_; }
    Clock& clock() { return clock_; }
    RuntimeLocals& locals() { return locals_; }
    int NewInstanceID() { return nextInstanceID_++; }

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool IsSceneRegistered(const std::string& name) const { return builders_.count(name) > 0; }
    void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    int BuildIndexOf(const std::string& name) const;
    bool LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene& activeScene();
    Scene& persistentScene() { return *persistent_; }
    std::vector<Scene*> loadedScenes() const;
    int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    void RemoveSceneLoadedListener(int id) { sceneLoadedListeners_.erase(id); }
    // Frame number of the last scene activation, for tracing.
    const std::string& lastActivatedScene() const { return lastActivated_; }

    // Objects and components.
    GameObject* CreateObject(std::string name, Transform* parent);
    void Attach(GameObject& object, std::unique_ptr<Behaviour> component);
    void Destroy(Object* target, float delaySeconds);
    void DontDestroyOnLoad(GameObject& object);
    // Moves the object and its descendants, keeping their order.
    void MoveToScene(GameObject& object, Scene& scene);
    // While building (a scene or a prefab), Awake waits until everything built exists.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    // Every component that is enabled on an active object, in the order they started running.
    std::vector<Behaviour*> RunningBehaviours() const;
    // Tells every running component the application was paused (true) or resumed (false).
    void NotifyApplicationPause(bool paused);

private:
    friend class GameObject;
    friend class Behaviour;

    void OnActivated(Behaviour& b);
    void OnDeactivated(Behaviour& b);
    void Wake(Behaviour& b);
    void SetEnabled(Behaviour& b, bool enabled);
    void RunPendingStarts();
    void RunFixedSteps();
    void JoinFrameHooks(Behaviour& b);
    void LeaveFrameHooks(Behaviour& b);
    template <class F>
    void RunHook(HookList& list, FrameHook hook, F&& call);
    template <class F>
    void ForEachSystem(F&& f);
    void EndOfFrame();
    void ProcessDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Behaviour& component);
    void ActivateScene(std::string name, std::shared_ptr<AsyncOperation> op);
    void UnloadScene(Scene& scene);
    void CompactHookLists();

    [[noreturn]] static void NoRuntime();

    static inline thread_local Runtime* current_ = nullptr;
    // This thread's live runtimes, oldest first: when the current one goes, the newest left
    // becomes current, whatever order they go in.
    static inline thread_local std::vector<Runtime*> live_;
    // Made first and gone last, so every scene, system and routine may use them while it goes.
    Clock clock_;
    RuntimeLocals locals_;
    int nextInstanceID_ = 1;

    std::vector<std::unique_ptr<RuntimeSystem>> systems_;
    std::map<std::type_index, RuntimeSystem*> systemIndex_;
    RoutineScheduler routines_;

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::map<std::string, SceneBuilder> builders_;
    std::vector<std::string> buildList_;
    std::map<int, std::function<void(Scene&)>> sceneLoadedListeners_;
    int nextListenerId_ = 1;
    std::string pendingScene_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    std::string lastActivated_;

    HookList running_{FrameHook::Running};
    HookList fixedUpdaters_{FrameHook::FixedUpdate};
    HookList updaters_{FrameHook::Update};
    HookList lateUpdaters_{FrameHook::LateUpdate};
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<Ref<Behaviour>> pendingAwake_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<std::pair<Ref<Object>, float>> delayedDestroy_;
    int buildDepth_ = 0;
    bool inFrame_ = false;
    float fixedAccumulator_ = 0.0f;
};

// This runtime's own instance of a state type T of the caller's (one per runtime,
// default-constructed on first use).
template <class T>
T& RuntimeLocal() {
    return Runtime::Current().locals().At<T>(RuntimeLocalSlot<T>());
}

}  // namespace engine
