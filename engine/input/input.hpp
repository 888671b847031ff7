#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.hpp"

namespace engine {

enum class KeyCode {
    None,
    Escape,
    Tab,
    Return,
    Backspace,
    Space,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Delete,
    F1,
    // The key that gives "/" and, shifted, "?".
    Slash,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};

// "Escape", "Tab", "left", "right", "up", "down", "Shift" (or "LeftShift"), "RightShift", "Ctrl"
// (or "LeftControl"), "RightControl", "Delete", "F1", "/" or a single letter; None when unknown.
KeyCode KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;  // screen pixels, origin bottom-left
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// One event from the window, a test or a script. Positions are screen pixels, origin bottom-left.
struct InputEvent {
    // Composition is the text an input method is still composing (empty when it ends); Wheel
    // carries whole scroll steps in position.y (up positive); the secondary button is the right
    // mouse button.
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        Text,
        Composition,
        Wheel,
        SecondaryDown,
        SecondaryUp
    };
    Type type = Type::PointerMove;
    Vector2 position;
    KeyCode key = KeyCode::None;
    std::string text;
};

// The input state of the current frame, built from the queued events at the frame's start.
// The pointer is the mouse or the first finger; it is also reported as touch 0.
class Input {
public:
    static void Queue(InputEvent event);
    static void QueuePointer(InputEvent::Type type, Vector2 screenPosition);
    static void BeginFrame();
    static void Reset();
    // While a grab is set, every event goes to it at the frame's start instead of to the game,
    // which sees nothing pressed or held (something drawn over the game owns the input). Setting
    // it lets go of what the game held without reporting a release, so no half gesture completes.
    static void SetGrab(std::function<void(const InputEvent&)> grab);
    static void ClearGrab();
    static bool grabbed();

    // Button 0 is the pointer, button 1 the right mouse button.
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vector3 mousePosition();

    static int touchCount();
    static Touch GetTouch(int index);

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // -1, 0 or 1 from the left and right arrows (and A / D).
    static float GetAxisRaw(std::string_view axis);
    static float GetAxis(std::string_view axis) { return GetAxisRaw(axis); }
    // Text typed this frame (for input fields).
    static const std::string& inputString();
    // What an input method is composing and has not yet committed; empty when nothing is.
    static const std::string& compositionString();
    // Scroll steps this frame, up positive.
    static float mouseScrollDelta();
    // Either Control key is held.
    static bool control();
    static bool shift();
};

}  // namespace engine
