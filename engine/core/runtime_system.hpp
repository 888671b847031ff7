#pragma once

namespace engine {

class GameObject;

// A part of the engine that takes a turn in the frame (physics, tweens, rendering, audio).
// Systems run in the order they were added.
class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    // After FixedUpdate, once per physics step.
    virtual void FixedStep(float /*dt*/) {}
    // After Update and the frame's routines.
    virtual void AfterUpdate() {}
    // After LateUpdate, before drawing.
    virtual void AfterLateUpdate() {}
    virtual void Draw() {}
    virtual void BeforeObjectDestroyed(GameObject& /*object*/) {}
    // A scene was unloaded (its objects are gone).
    virtual void SceneUnloaded() {}
};

}  // namespace engine
