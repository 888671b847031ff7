/*
 * Turns a queue of input events into per-frame state that the game can poll. Queue only stores
 * events; BeginFrame clears the one-frame flags and then applies events in order, or hands them to
 * the grab if one is set. The getters read the result, so they change only when BeginFrame, Reset
 * or SetGrab runs. All of it lives in one InputState per runtime.
 */
#include "engine/input/input.hpp"

#include <array>
#include <deque>
#include <functional>

#include "engine/core/runtime.hpp"

namespace engine {
namespace {

// Z must stay the last KeyCode: the key arrays have this size and are indexed by the enum value
// without a range check.
constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Z) + 1;

// The held flags last from press to release, while the down and up flags, text and scroll are
// cleared at each frame start. The composition stays until it is replaced or text is committed.
struct InputState {
    std::deque<InputEvent> queue;
    bool pointerHeld = false;
    bool pointerDown = false;
    bool pointerUp = false;
    Vector2 pointer;
    // Where the pointer stood when the frame began; GetTouch subtracts it to get the movement.
    Vector2 previousPointer;
    bool pointerMoved = false;
    std::array<bool, kKeyCount> held{};
    std::array<bool, kKeyCount> down{};
    std::array<bool, kKeyCount> up{};
    std::string text;
    std::string composition;
    float scroll = 0.0f;
    bool secondaryHeld = false;
    bool secondaryDown = false;
    bool secondaryUp = false;
    std::function<void(const InputEvent&)> grab;
};

InputState& S() {
    return RuntimeLocal<InputState>();
}

size_t Index(KeyCode key) {
    return static_cast<size_t>(key);
}

}  // namespace

KeyCode KeyFromName(std::string_view name) {
    if (name == "Escape") return KeyCode::Escape;
    if (name == "Tab") return KeyCode::Tab;
    if (name == "Return" || name == "Enter") return KeyCode::Return;
    if (name == "Backspace") return KeyCode::Backspace;
    if (name == "Space" || name == "space") return KeyCode::Space;
    if (name == "left") return KeyCode::LeftArrow;
    if (name == "right") return KeyCode::RightArrow;
    if (name == "up") return KeyCode::UpArrow;
    if (name == "down") return KeyCode::DownArrow;
    if (name == "Shift" || name == "LeftShift") return KeyCode::LeftShift;
    if (name == "RightShift") return KeyCode::RightShift;
    if (name == "Ctrl" || name == "Control" || name == "LeftControl") return KeyCode::LeftControl;
    if (name == "RightControl") return KeyCode::RightControl;
    if (name == "Delete") return KeyCode::Delete;
    if (name == "F1") return KeyCode::F1;
    if (name == "/" || name == "Slash") return KeyCode::Slash;
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // Works only while A to Z stand next to each other in KeyCode. For "d" the offset is 'D' -
        // 'A' = 3, three places after A.
        if (c >= 'A' && c <= 'Z')
            return static_cast<KeyCode>(Index(KeyCode::A) + static_cast<size_t>(c - 'A'));
    }
    return KeyCode::None;
}

void Input::Queue(InputEvent event) {
    S().queue.push_back(std::move(event));
}

void Input::QueuePointer(InputEvent::Type type, Vector2 screenPosition) {
    InputEvent e;
    e.type = type;
    e.position = screenPosition;
    Queue(std::move(e));
}

void Input::Reset() {
    // This drops waiting events and the grab as well as the pressed state.
    S() = InputState{};
}

void Input::SetGrab(std::function<void(const InputEvent&)> grab) {
    InputState& s = S();
    // Events already queued stay there and go to the new grab. With the held flags cleared, a
    // release that arrives after the grab ends finds nothing held and reports no up.
    s.grab = std::move(grab);
    s.pointerHeld = false;
    s.secondaryHeld = false;
    s.held.fill(false);
}

void Input::ClearGrab() {
    S().grab = nullptr;
}

bool Input::grabbed() {
    return static_cast<bool>(S().grab);
}

// Applies the queued events. A press and a release in the same frame would cancel each other
// out, so a release waits for the next frame when its press is still fresh.
void Input::BeginFrame() {
    InputState& s = S();
    // Cleared before the grab is looked at, so a press from the last frame does not linger while
    // the grab owns the input.
    s.pointerDown = s.pointerUp = false;
    s.down.fill(false);
    s.up.fill(false);
    s.text.clear();
    s.scroll = 0.0f;
    s.secondaryDown = s.secondaryUp = false;
    s.previousPointer = s.pointer;
    s.pointerMoved = false;
    if (s.grab) {
        // The grab may end while it reads; what is left then belongs to the game next frame.
        while (!s.queue.empty() && s.grab) {
            // Taken out of the queue before the call, so a grab may queue events or call Reset
            // without touching the one it is reading.
            InputEvent e = std::move(s.queue.front());
            s.queue.pop_front();
            auto grab = s.grab;  // a grab that lets go while it runs stays alive until it returns
            grab(e);
        }
        // The pointer position is not updated on this path, so mousePosition keeps its value from
        // before the grab.
        return;
    }
    while (!s.queue.empty()) {
        InputEvent& e = s.queue.front();
        bool stop = false;
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                // The mirror of the rule for releases: a new press waits if a release was already
                // applied this frame. Down, up, down queued together therefore take three frames.
                if (s.pointerUp) {
                    stop = true;
                    break;
                }
                s.pointer = e.position;
                s.pointerDown = !s.pointerHeld;
                s.pointerHeld = true;
                break;
            case InputEvent::Type::PointerMove:
                // Stays set once any event moved the pointer, so going from 10 to 15 and back to
                // 10 in one frame counts as moved, though the delta is 0.
                s.pointerMoved = s.pointerMoved || !(e.position == s.pointer);
                s.pointer = e.position;
                break;
            case InputEvent::Type::PointerUp:
                if (s.pointerDown) {
                    stop = true;
                    break;
                }
                s.pointer = e.position;
                // A release counts only if the press was known, which hides the tail of a gesture
                // that a grab cut off.
                s.pointerUp = s.pointerHeld;
                s.pointerHeld = false;
                break;
            case InputEvent::Type::KeyDown:
                // An unknown key has no state; it leaves the switch with stop unset and is dropped
                // from the queue.
                if (e.key == KeyCode::None) break;
                if (s.up[Index(e.key)]) {
                    stop = true;
                    break;
                }
                // A key still held from an earlier frame gives no new down, so key repeat is not
                // seen as fresh presses.
                s.down[Index(e.key)] = !s.held[Index(e.key)];
                s.held[Index(e.key)] = true;
                break;
            case InputEvent::Type::KeyUp:
                if (e.key == KeyCode::None) break;
                if (s.down[Index(e.key)]) {
                    stop = true;
                    break;
                }
                s.up[Index(e.key)] = s.held[Index(e.key)];
                s.held[Index(e.key)] = false;
                break;
            case InputEvent::Type::Text:
                // Committed text ends whatever was being composed.
                s.text += e.text;
                s.composition.clear();
                break;
            case InputEvent::Type::Composition:
                // Replaces the old value, since each event carries the whole text being composed.
                s.composition = e.text;
                break;
            case InputEvent::Type::Wheel:
                s.scroll += e.position.y;
                break;
            case InputEvent::Type::SecondaryDown:
                if (s.secondaryUp) {
                    stop = true;
                    break;
                }
                s.pointer = e.position;
                s.secondaryDown = !s.secondaryHeld;
                s.secondaryHeld = true;
                break;
            case InputEvent::Type::SecondaryUp:
                if (s.secondaryDown) {
                    stop = true;
                    break;
                }
                s.pointer = e.position;
                s.secondaryUp = s.secondaryHeld;
                s.secondaryHeld = false;
                break;
        }
        // The event stays at the front and everything behind it waits too. Skipping ahead to other
        // keys would change the order in which they were pressed.
        if (stop) break;
        s.queue.pop_front();
    }
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 ? S().pointerDown : button == 1 && S().secondaryDown;
}
bool Input::GetMouseButton(int button) {
    return button == 0 ? S().pointerHeld : button == 1 && S().secondaryHeld;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 ? S().pointerUp : button == 1 && S().secondaryUp;
}
Vector3 Input::mousePosition() {
    return {S().pointer.x, S().pointer.y, 0.0f};
}

int Input::touchCount() {
    const InputState& s = S();
    // The touch still counts in the frame of its release, so a caller looping over touches gets to
    // see Ended.
    return s.pointerHeld || s.pointerUp ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const InputState& s = S();
    Touch t;
    // Other indexes yield a default Touch, whose phase is Began; touchCount tells whether there is
    // a touch to read.
    if (index != 0) return t;
    t.position = s.pointer;
    t.deltaPosition = s.pointer - s.previousPointer;
    if (s.pointerDown) {
        t.phase = TouchPhase::Began;
    } else if (s.pointerUp) {
        t.phase = TouchPhase::Ended;
    } else {
        t.phase = s.pointerMoved ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    return t;
}

bool Input::GetKeyDown(KeyCode key) {
    return key != KeyCode::None && S().down[Index(key)];
}
bool Input::GetKey(KeyCode key) {
    return key != KeyCode::None && S().held[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return key != KeyCode::None && S().up[Index(key)];
}

float Input::GetAxisRaw(std::string_view axis) {
    if (axis != "Horizontal") return 0.0f;
    float v = 0.0f;
    // Opposite keys cancel to 0, and holding both the left arrow and A still gives -1, not -2.
    if (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A)) v -= 1.0f;
    if (GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D)) v += 1.0f;
    return v;
}

const std::string& Input::inputString() {
    // A reference into the live state: the next BeginFrame empties it, so copy text that must last
    // longer.
    return S().text;
}

const std::string& Input::compositionString() {
    return S().composition;
}

float Input::mouseScrollDelta() {
    return S().scroll;
}

bool Input::control() {
    return GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl);
}

bool Input::shift() {
    return GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift);
}

}  // namespace engine
