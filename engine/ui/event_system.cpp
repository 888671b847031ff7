/*
 * Finds the graphic under the pointer once per frame and turns pointer changes into hook calls on
 * components. Registered canvases are laid out, sorted and hit-tested in reverse draw order; the
 * hit then feeds hover, press, hold and release. These steps share one pointer_ record and hand it
 * to the pointer and drag hooks by reference, so a press stores the receivers that later frames
 * use and a hook can change the gesture's flags. Objects kept between frames are held through Ref,
 * because hooks may destroy them.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/select_handler.hpp"

namespace engine {
namespace {

using Hook = void (Behaviour::*)(PointerEventData&);

enum class Answers { Pointer, Drag };

bool DoesAnswer(const Behaviour& component, Answers kind) {
    if (!component.isActiveAndEnabled()) return false;
    return kind == Answers::Pointer ? component.HandlesPointerEvents() : component.HandlesDragEvents();
}

bool HasAnswering(const GameObject& object, Answers kind) {
    return std::any_of(object.components().begin(), object.components().end(),
                       [kind](const auto& component) { return DoesAnswer(*component, kind); });
}

// Starts at the object itself and returns the nearest one that answers, or null when start is null
// or the chain runs out.
GameObject* FindHandler(GameObject* start, Answers kind) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        if (HasAnswering(t->gameObject(), kind)) return &t->gameObject();
    }
    return nullptr;
}

// A hook may destroy components or change what answers, so the receivers are fixed first.
void Send(GameObject* target, Answers kind, Hook hook, PointerEventData& event) {
    if (!target) return;
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& component : target->components()) {
        if (DoesAnswer(*component, kind)) receivers.emplace_back(component.get());
    }
    for (const Ref<Behaviour>& receiver : receivers) {
        // An earlier receiver may have destroyed or disabled this one, so it is checked again just
        // before the call.
        if (Behaviour* b = receiver.get(); b && b->isActiveAndEnabled()) (b->*hook)(event);
    }
}

Hook DragHook(DragEvent kind) {
    switch (kind) {
        case DragEvent::InitializePotentialDrag:
            return &Behaviour::OnInitializePotentialDrag;
        case DragEvent::BeginDrag:
            return &Behaviour::OnBeginDrag;
        case DragEvent::Drag:
            return &Behaviour::OnDrag;
        case DragEvent::EndDrag:
            break;
    }
    return &Behaviour::OnEndDrag;
}

std::vector<SelectHandler*> SelectHandlersOf(GameObject& object) {
    std::vector<SelectHandler*> handlers;
    for (const auto& component : object.components()) {
        auto* handler = dynamic_cast<SelectHandler*>(component.get());
        if (handler && component->isActiveAndEnabled()) handlers.push_back(handler);
    }
    return handlers;
}

GameObject* FindSelectable(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        if (!SelectHandlersOf(t->gameObject()).empty()) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace

EventSystem& EventSystem::Get() {
    return Runtime::Current().GetOrAddSystem<EventSystem>();
}

EventSystem* EventSystem::current() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->GetSystem<EventSystem>() : nullptr;
}

bool EventSystem::IsPointerOverUI() {
    // Uses current() so that a mere query does not add an event system to the runtime.
    EventSystem* events = current();
    return events && events->Raycast(Input::mousePosition()) != nullptr;
}

bool EventSystem::SendDragToParent(const Behaviour& from, DragEvent kind, PointerEventData& event) {
    // The search begins at the parent, so the component does not get back the event it is passing
    // on.
    Transform* parent = from.transform().parent();
    GameObject* handler = FindHandler(parent ? &parent->gameObject() : nullptr, Answers::Drag);
    if (!handler) return false;
    Send(handler, Answers::Drag, DragHook(kind), event);
    return true;
}

void EventSystem::Register(Canvas& canvas) {
    // Removing first avoids a duplicate entry and moves a canvas that registers again to the end,
    // where it counts as the newest.
    Unregister(canvas);
    canvases_.emplace_back(&canvas);
}

void EventSystem::Unregister(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& ref) { return !ref || ref.get() == &canvas; });
}

std::vector<Canvas*> EventSystem::CanvasesTopFirst() const {
    std::vector<Canvas*> canvases;
    // Walking from the newest entry and sorting stably leaves the later registered canvas first
    // among equal orders.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        Canvas* canvas = it->get();
        if (canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) canvases.push_back(canvas);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() > b->sortingOrder(); });
    return canvases;
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) const {
    for (Canvas* canvas : CanvasesTopFirst()) {
        std::vector<CanvasItem> items = canvas->CollectItems();
        // The last item drawn lies on top, so the first match in reverse is the answer. Skipped
        // graphics let the point through to whatever lies beneath.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (!it->graphic->raycastTarget() || !it->blocksRaycasts) continue;
            if (it->clip && !it->clip->Contains(screenPoint)) continue;
            if (it->graphic->ComputeScreenQuad(*canvas, it->alpha).Contains(screenPoint)) {
                return &it->graphic->gameObject();
            }
        }
    }
    return nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selected_.get() == object) return;
    GameObject* previous = selected_.get();
    // Stored before any handler runs, so an OnDeselect that asks for the selection sees the new
    // object.
    selected_ = object;
    if (previous) {
        for (SelectHandler* handler : SelectHandlersOf(*previous)) handler->OnDeselect();
    }
    // OnDeselect may itself have moved the selection; this object is then no longer selected and
    // gets no OnSelect from this call.
    if (object && selected_.get() == object) {
        for (SelectHandler* handler : SelectHandlersOf(*object)) handler->OnSelect();
    }
}

void EventSystem::AfterUpdate() {
    // Layout comes before the raycast below, or the hit test would use outdated positions.
    for (Canvas* canvas : CanvasesTopFirst()) canvas->UpdateLayout();
    Vector2 position = Input::mousePosition();
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    GameObject* target = Raycast(position);
    pointer_.pointerCurrentRaycast = target;

    UpdateHover(target);
    if (Input::GetMouseButtonDown()) {
        Press(target);
    } else if (held_ && Input::GetMouseButton()) {
        Hold();
    }
    // Kept apart from the branches above so that a press and release in the same frame are both
    // handled; held_ blocks a release that had no press.
    if (held_ && Input::GetMouseButtonUp()) Release(target);
}

void EventSystem::UpdateHover(GameObject* target) {
    std::vector<GameObject*> chain;
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
        chain.push_back(&t->gameObject());
    auto inChain = [&](const GameObject* object) {
        return std::find(chain.begin(), chain.end(), object) != chain.end();
    };

    // The new chain replaces the stored one before any hook runs. Moving from Left to Right inside
    // Panel leaves Panel in both lists, so only Left gets an exit and only Right an enter, exits
    // first.
    std::vector<Ref<GameObject>> previous = std::move(hovered_);
    hovered_.clear();
    for (GameObject* object : chain) hovered_.emplace_back(object);
    pointer_.pointerEnter = target;

    for (const Ref<GameObject>& ref : previous) {
        if (GameObject* object = ref.get(); object && !inChain(object)) {
            Send(object, Answers::Pointer, &Behaviour::OnPointerExit, pointer_);
        }
    }
    for (const Ref<GameObject>& ref : hovered_) {
        GameObject* object = ref.get();
        bool wasHovered = std::any_of(previous.begin(), previous.end(),
                                      [&](const Ref<GameObject>& p) { return p == object; });
        if (object && !wasHovered) Send(object, Answers::Pointer, &Behaviour::OnPointerEnter, pointer_);
    }
}

void EventSystem::Press(GameObject* target) {
    held_ = true;
    pointer_.pressPosition = pointer_.position;
    pointer_.dragging = false;
    pointer_.eligibleForClick = true;
    // Reset for each press before OnInitializePotentialDrag, whose receiver can clear it to start
    // dragging on the first movement.
    pointer_.useDragThreshold = true;

    // Pressing where nothing is selectable passes null and clears the selection.
    SetSelectedGameObject(FindSelectable(target));
    GameObject* press = FindHandler(target, Answers::Pointer);
    pointer_.pointerPress = press;
    Send(press, Answers::Pointer, &Behaviour::OnPointerDown, pointer_);
    GameObject* drag = FindHandler(target, Answers::Drag);
    pointer_.pointerDrag = drag;
    Send(drag, Answers::Drag, &Behaviour::OnInitializePotentialDrag, pointer_);
}

void EventSystem::Hold() {
    GameObject* drag = pointer_.pointerDrag.get();
    if (!drag) return;
    const bool moved = pointer_.delta.sqrMagnitude() > 0.0f;
    if (!pointer_.dragging && moved) {
        // Distance is measured from the press point, so slow movement adds up over frames: with
        // the default threshold of 10, a pointer 4 pixels away waits and one 30 pixels away starts
        // the drag.
        float distance = Vector2::Distance(pointer_.position, pointer_.pressPosition);
        if (!pointer_.useDragThreshold || distance >= dragThreshold_) {
            Send(drag, Answers::Drag, &Behaviour::OnBeginDrag, pointer_);
            pointer_.dragging = true;
            pointer_.eligibleForClick = false;
            // If the pressed object is also the drag receiver, it keeps the press and gets its
            // pointer-up in Release. Otherwise it is let go here, and clearing pointerPress stops
            // a second pointer-up.
            if (pointer_.pointerPress != drag) {
                Send(pointer_.pointerPress.get(), Answers::Pointer, &Behaviour::OnPointerUp, pointer_);
                pointer_.pointerPress = nullptr;
            }
        }
    }
    // Runs in the same frame as OnBeginDrag too, and reads pointerDrag again because a hook may
    // have destroyed the object.
    if (pointer_.dragging && moved)
        Send(pointer_.pointerDrag.get(), Answers::Drag, &Behaviour::OnDrag, pointer_);
}

void EventSystem::Release(GameObject* target) {
    held_ = false;
    GameObject* press = pointer_.pointerPress.get();
    Send(press, Answers::Pointer, &Behaviour::OnPointerUp, pointer_);
    // The object now under the pointer must resolve to the same handler as at the press, so
    // releasing over another child of one button still clicks.
    if (press && pointer_.eligibleForClick && press == FindHandler(target, Answers::Pointer)) {
        Send(press, Answers::Pointer, &Behaviour::OnPointerClick, pointer_);
    }
    if (pointer_.dragging) Send(pointer_.pointerDrag.get(), Answers::Drag, &Behaviour::OnEndDrag, pointer_);
    pointer_.pointerPress = nullptr;
    pointer_.pointerDrag = nullptr;
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
}

}  // namespace engine
