#pragma once

#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/runtime_system.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/pointer_event_data.hpp"

namespace engine {

class Behaviour;
class Canvas;
class GameObject;

enum class DragEvent { InitializePotentialDrag, BeginDrag, Drag, EndDrag };

// Turns the pointer into UI events once per frame, after Update. The target is the topmost
// touch-catching graphic under the pointer: the canvas with the highest sortingOrder first
// (the later enabled among equals), then the graphic drawn last. Each event goes to the first
// object up the parent chain from the target that has a component answering it (pointer
// hooks and drag hooks are looked up separately, so a button inside a scroll view takes the
// click and the scroll view the drag). Enter and exit go to every object whose subtree the
// pointer entered or left.
//
// A press becomes a drag once the pointer moves dragThreshold pixels; a pressed object that
// does not take the drag itself then gets its pointer-up. A click is a press and release on
// the same object with no drag in between.
//
// Canvases add it to the runtime when they are enabled.
class EventSystem : public RuntimeSystem {
public:
    // The current runtime's event system, added if it has none.
    static EventSystem& Get();
    // The current runtime's event system, or null.
    static EventSystem* current();
    // Whether the pointer is over an element that catches touches.
    static bool IsPointerOverUI();
    // Sends a drag event from a component's object to the first object above it that answers
    // drags, so a component can hand a gesture it does not want to an enclosing scroll view.
    // False when nothing above answers.
    static bool SendDragToParent(const Behaviour& from, DragEvent kind, PointerEventData& event);

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // Root canvases that are drawn, topmost first.
    std::vector<Canvas*> CanvasesTopFirst() const;
    // The topmost touch-catching element at a screen point, or null. Uses the layout as it is;
    // the frame's pass brings it up to date before the events are sent.
    GameObject* Raycast(Vector2 screenPoint) const;

    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float pixels) { dragThreshold_ = pixels; }
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Moves the focus, telling the previous selection's select handlers it left.
    void SetSelectedGameObject(GameObject* object);
    const PointerEventData& pointer() const { return pointer_; }

    void AfterUpdate() override;

private:
    void UpdateHover(GameObject* target);
    void Press(GameObject* target);
    void Hold();
    void Release(GameObject* target);

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<GameObject>> hovered_;
    Ref<GameObject> selected_;
    PointerEventData pointer_;
    bool held_ = false;
    float dragThreshold_ = 10.0f;
};

}  // namespace engine
