/*
 * Feeds queued events to Input and checks what the getters report after each BeginFrame. Every
 * test follows the same cycle: queue, begin a frame, read, since queued events have no effect
 * until a frame begins. The main concern is timing, above all that a press and its release are
 * both seen even when they arrive together.
 */
#include "engine/input/input.hpp"

#include <gtest/gtest.h>

#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

using Type = InputEvent::Type;

class InputFrames : public engine::RuntimeTest {
protected:
    // Starts each test with an empty queue, nothing held and the pointer at its default position.
    void SetUp() override { Input::Reset(); }
};

TEST_F(InputFrames, PressHoldReleaseAcrossFrames) {
    Input::QueuePointer(Type::PointerDown, {10, 20});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    Input::QueuePointer(Type::PointerMove, {15, 20});
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The pointer went from x = 10 at the frame's start to 15, so the delta is 5.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 5);

    // With nothing queued the previous position catches up with the current one and no move is
    // noted.
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::QueuePointer(Type::PointerUp, {15, 20});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The touch is still reported in its release frame and is gone only in the one after.
    EXPECT_EQ(Input::touchCount(), 1);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFrames, APressAndReleaseQueuedTogetherLandInConsecutiveFrames) {
    Input::QueuePointer(Type::PointerDown, {1, 1});
    Input::QueuePointer(Type::PointerUp, {1, 1});
    // The press is applied, then the release finds pointerDown set and stays in the queue for the
    // second frame.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputFrames, KeysAndTheHorizontalAxis) {
    InputEvent down{Type::KeyDown, {}, KeyCode::Escape, {}};
    InputEvent right{Type::KeyDown, {}, KeyFromName("right"), {}};
    Input::Queue(down);
    Input::Queue(right);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // The right arrow alone is held, so only the + 1 side of the axis applies.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    // Without a KeyUp event the key remains held, while its down flag lasted a single frame.
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(KeyFromName("Tab"), KeyCode::Tab);
    EXPECT_EQ(KeyFromName("z"), KeyCode::Z);
    // A longer name that is not in the list gives None; only single letters have a general rule.
    EXPECT_EQ(KeyFromName("F2"), KeyCode::None);
    EXPECT_EQ(KeyFromName("F1"), KeyCode::F1);
    EXPECT_EQ(KeyFromName("Delete"), KeyCode::Delete);
    EXPECT_EQ(KeyFromName("Ctrl"), KeyCode::LeftControl);
    EXPECT_EQ(KeyFromName("/"), KeyCode::Slash);
    EXPECT_EQ(KeyFromName("Shift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyFromName("LeftShift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyFromName("RightShift"), KeyCode::RightShift);
}

// The wheel adds up within a frame, the right button has its own press and release, and
// committed text ends a composition.
TEST_F(InputFrames, WheelSecondaryButtonAndComposition) {
    InputEvent wheel;
    wheel.type = InputEvent::Type::Wheel;
    wheel.position = {0.0f, 1.0f};
    Input::Queue(wheel);
    Input::Queue(wheel);
    Input::QueuePointer(InputEvent::Type::SecondaryDown, {10.0f, 20.0f});
    InputEvent composing;
    composing.type = InputEvent::Type::Composition;
    composing.text = "にほ";
    Input::Queue(composing);
    Input::BeginFrame();
    // Two events of one step each add up to 2 within the frame.
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 2.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // The secondary button keeps its own flags, although it moves the same pointer.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::compositionString(), "にほ");
    InputEvent committed;
    committed.type = InputEvent::Type::Text;
    committed.text = "日本";
    // Committing fills inputString and empties the composition in the same step, so the text is
    // not shown twice.
    Input::Queue(committed);
    Input::QueuePointer(InputEvent::Type::SecondaryUp, {12.0f, 20.0f});
    Input::BeginFrame();
    // No wheel event came for this frame, so the sum starts again from 0.
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 0.0f);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::inputString(), "日本");
    EXPECT_EQ(Input::compositionString(), "");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A chord pressed and let go within one frame, again and again, is seen every time.
TEST_F(InputFrames, AQuickChordCountsEachTime) {
    auto key = [](InputEvent::Type type, KeyCode code) {
        InputEvent e;
        e.type = type;
        e.key = code;
        Input::Queue(e);
    };
    int seen = 0;
    for (int press = 0; press < 3; ++press) {
        key(InputEvent::Type::KeyDown, KeyCode::LeftControl);
        key(InputEvent::Type::KeyDown, KeyCode::Z);
        key(InputEvent::Type::KeyUp, KeyCode::Z);
        key(InputEvent::Type::KeyUp, KeyCode::LeftControl);
        // One chord takes two frames. The first applies both presses and stops at the release of
        // Z; the second applies both releases. The other three frames have an empty queue and must
        // not raise the count.
        for (int frame = 0; frame < 5; ++frame) {
            Input::BeginFrame();
            // Control has to be held in the very frame where Z goes down, which is how a shortcut
            // would test it.
            if (Input::control() && Input::GetKeyDown(KeyCode::Z)) ++seen;
        }
    }
    // One hit per chord: 0 would mean the releases swallowed the presses, and more than 3 that a
    // down flag outlived its frame.
    EXPECT_EQ(seen, 3);
}

}  // namespace
}  // namespace engine
