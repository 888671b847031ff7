#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>

#include "engine/core/hook_list.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
struct PointerEventData;
class RenderContext;

// The base of every component. Override only the hooks you need; the runtime calls them in a
// fixed order: Awake when created (or first activated), OnEnable, Start before the first
// Update, then FixedUpdate per physics step, Update, LateUpdate per frame, and OnDisable and
// OnDestroy at the end of the frame in which it was destroyed.
class Behaviour : public Object {
public:
    ~Behaviour() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs the routine up to its first wait at once; it then lives until it finishes, its owner
    // is destroyed or its object is deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions only tell the runtime that a component does without the hook, so
    // components that don't implement one cost nothing per frame. Never call them from an override.
    virtual void FixedUpdate() { MarkUnused(FrameHook::FixedUpdate); }
    virtual void Update() { MarkUnused(FrameHook::Update); }
    virtual void LateUpdate() { MarkUnused(FrameHook::LateUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

    virtual void OnPointerEnter(PointerEventData& /*event*/) {}
    virtual void OnPointerExit(PointerEventData& /*event*/) {}
    virtual void OnPointerDown(PointerEventData& /*event*/) {}
    virtual void OnPointerUp(PointerEventData& /*event*/) {}
    virtual void OnPointerClick(PointerEventData& /*event*/) {}
    virtual void OnInitializePotentialDrag(PointerEventData& /*event*/) {}
    virtual void OnBeginDrag(PointerEventData& /*event*/) {}
    virtual void OnDrag(PointerEventData& /*event*/) {}
    virtual void OnEndDrag(PointerEventData& /*event*/) {}
    // Which pointer hooks this component answers; the event system only routes to those.
    virtual bool HandlesPointerEvents() const { return false; }
    virtual bool HandlesDragEvents() const { return false; }

    // Drawn after every camera, in the overlay pass (canvases, fades, debug outlines), lowest
    // OverlayOrder first.
    virtual void OnDrawOverlay(RenderContext& /*context*/) {}
    virtual bool DrawsOverlay() const { return false; }
    virtual int OverlayOrder() const { return 0; }

    // Fields shown in scene dumps.
    virtual void Describe(nlohmann::json& /*fields*/) const {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class HookList;

    void MarkUnused(FrameHook hook) { unusedHooks_ |= 1u << static_cast<unsigned>(hook); }
    bool Uses(FrameHook hook) const { return !(unusedHooks_ & (1u << static_cast<unsigned>(hook))); }

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool running_ = false;  // OnEnable called and OnDisable not yet
    bool destroying_ = false;
    unsigned unusedHooks_ = 0;
    std::array<int, static_cast<size_t>(FrameHook::Count)> hookSlots_{-1, -1, -1, -1};
};

using Component = Behaviour;

}  // namespace engine
