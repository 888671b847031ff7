#pragma once

#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/camera.hpp"

namespace engine {

// One frame of a 60 Hz display: what headless tests step by.
inline constexpr float kTestFrame = 1.0f / 60.0f;

// A test that owns a fresh runtime: time, input, the preferences store, sorting layers, prefabs
// and every manager's Instance start clean and go with the test, whatever ran before it.
//
// The runtime is a base-class member, so it is made before and torn down after everything the
// test fixture declares; a member that scene objects still reach while they are destroyed belongs
// in a base listed before this one.
template <class Base = ::testing::Test>
class WithRuntime : public Base {
protected:
    Runtime runtime;

    void Frames(int count, float dt = kTestFrame) {
        for (int i = 0; i < count; ++i) runtime.Frame(dt);
    }
    // Whole frames until at least this much unscaled time has gone by.
    void Wait(float seconds, float dt = kTestFrame) {
        for (float waited = 0.0f; waited < seconds - 1e-6f; waited += dt) runtime.Frame(dt);
    }

    // A pointer event in screen pixels (origin lower-left) and the frame that applies it.
    void Pointer(InputEvent::Type type, Vector2 screen) {
        Input::QueuePointer(type, screen);
        runtime.Frame(kTestFrame);
    }
    // Down and up on one screen point, a frame each.
    void Tap(Vector2 screen) {
        Pointer(InputEvent::Type::PointerDown, screen);
        Pointer(InputEvent::Type::PointerUp, screen);
    }
    // Down at `from`, `moves` even steps to `to` a frame each, up at `to`.
    void Drag(Vector2 from, Vector2 to, int moves = 1) {
        Pointer(InputEvent::Type::PointerDown, from);
        for (int i = 1; i <= moves; ++i)
            Pointer(InputEvent::Type::PointerMove, from + (to - from) * (static_cast<float>(i) / moves));
        Pointer(InputEvent::Type::PointerUp, to);
    }

    // The same, at world points as the main camera shows them.
    static Vector2 ScreenOf(Vector3 world) {
        const Vector3 screen = Camera::main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    void PointerAt(InputEvent::Type type, Vector3 world) { Pointer(type, ScreenOf(world)); }
    void TapAt(Vector3 world) { Tap(ScreenOf(world)); }
    void DragAt(Vector3 from, Vector3 to, int moves = 1) {
        PointerAt(InputEvent::Type::PointerDown, from);
        for (int i = 1; i <= moves; ++i)
            PointerAt(InputEvent::Type::PointerMove, from + (to - from) * (static_cast<float>(i) / moves));
        PointerAt(InputEvent::Type::PointerUp, to);
    }
};

using RuntimeTest = WithRuntime<>;

}  // namespace engine
