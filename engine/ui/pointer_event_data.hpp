#pragma once

#include "engine/core/object.hpp"
#include "engine/math/vector.hpp"

namespace engine {

class GameObject;

// The pointer as the event system hands it to the pointer and drag hooks. Positions are screen
// pixels with the origin at the lower-left corner.
struct PointerEventData {
    Vector2 position;
    // Movement since the previous frame.
    Vector2 delta;
    Vector2 pressPosition;
    // The topmost touch-catching element under the pointer this frame.
    Ref<GameObject> pointerCurrentRaycast;
    Ref<GameObject> pointerEnter;
    // The object whose components answered the press, until the release or a drag takes over.
    Ref<GameObject> pointerPress;
    // The object whose components receive the drag of this press.
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    bool eligibleForClick = false;
    // A potential-drag handler may clear this to begin dragging at the first movement.
    bool useDragThreshold = true;
};

}  // namespace engine
