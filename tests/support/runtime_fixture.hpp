#pragma once

#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// One frame of a 60 Hz display: what headless tests step by.
inline constexpr float kTestFrame = 1.0f / 60.0f;

// A test that owns a fresh runtime: time, input, the preferences store, sorting layers, prefabs
// and every manager's Instance start clean and go with the test, whatever ran before it.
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
    // A pointer event in screen pixels (origin lower-left), applied at the next frame.
    void Pointer(InputEvent::Type type, Vector2 screen) { Input::QueuePointer(type, screen); }
};

using RuntimeTest = WithRuntime<>;

}  // namespace engine
