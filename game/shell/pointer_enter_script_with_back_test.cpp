/*
 * Moves a pointer on and off a button and samples its scale to check when the swell returns by
 * itself. Make builds the button with one scale and gives the script a separate resting scale, so
 * a test can tell which of the two is used. Expected times follow from a 0.2 s tween and a return
 * that starts one second after the latest entry.
 */
#include "game/shell/pointer_enter_script_with_back.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

const engine::Vector2 kOnButton{270, 480};
const engine::Vector2 kAway{270, 100};

class PointerEnterScriptWithBackTest : public engine::RuntimeTest {
protected:
    void SetUp() override { engine::Screen::SetSize(540, 960); }

    PointerEnterScriptWithBack* Make(engine::Vector3 made, engine::Vector3 original) {
        runtime.BeginBuild();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        button = engine::GameObject::Create("Button", &canvas->transform());
        engine::RectTransform::Of(*button).setSizeDelta({100, 100});
        button->transform().setLocalScale(made);
        button->AddComponent<engine::Image>();
        auto* feedback = button->AddComponent<PointerEnterScriptWithBack>();
        // Awake has to run after this assignment, which the build bracket allows. Were it to run
        // earlier, a zero passed in here would overwrite the scale Awake had just filled in.
        feedback->originalScale = original;
        runtime.EndBuild();
        runtime.Frame(engine::kTestFrame);
        return feedback;
    }
    engine::Vector3 scale() const { return button->transform().localScale(); }

    engine::GameObject* button = nullptr;
};

void ExpectScale(engine::Vector3 actual, engine::Vector3 expected, const char* when) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << when;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << when;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << when;
}

TEST_F(PointerEnterScriptWithBackTest, ReturnsASecondAfterThePointerCameEvenIfItStays) {
    Make({1, 1, 1}, {3, 2, 5});
    // Real time: a stopped game does not hold the return back.
    engine::Time::SetTimeScale(0.0f);
    Pointer(engine::InputEvent::Type::PointerMove, kOnButton);
    Wait(0.5f);
    // 3 and 2 times 1.1; the swell sets z to 1 instead of scaling the 5.
    ExpectScale(scale(), {3.3f, 2.2f, 1.0f}, "swollen, depth flat");
    // Now 1.3 s after the entry: the return starts at 1.0 s and takes 0.2 s.
    Wait(0.8f);
    ExpectScale(scale(), {3, 2, 5}, "back while the pointer rests on it");
}

TEST_F(PointerEnterScriptWithBackTest, ComingBackRestartsTheSecond) {
    Make({1, 1, 1}, {2, 2, 1});
    Pointer(engine::InputEvent::Type::PointerMove, kOnButton);
    Wait(0.5f);
    Pointer(engine::InputEvent::Type::PointerMove, kAway);
    Wait(0.3f);
    // Leaving does not wait for the second to pass; it starts the return at once.
    ExpectScale(scale(), {2, 2, 1}, "left");
    Pointer(engine::InputEvent::Type::PointerMove, kOnButton);
    // 1.1 s after the first touch, 0.3 s after the second: still swollen.
    Wait(0.3f);
    // A return left over from the first touch would have begun 0.1 s ago and the button would
    // already be shrinking.
    ExpectScale(scale(), {2.2f, 2.2f, 1}, "touched again");
    // Brings the time since the second touch to 1.3 s, past the 1.2 s at which the return is
    // complete.
    Wait(1.0f);
    ExpectScale(scale(), {2, 2, 1}, "a second after the second touch");
}

TEST_F(PointerEnterScriptWithBackTest, AnUnsetRestingScaleIsTheScaleItWasMadeWith) {
    PointerEnterScriptWithBack* feedback = Make({1.5f, 1.5f, 1}, engine::Vector3::zero());
    EXPECT_EQ(feedback->originalScale, (engine::Vector3{1.5f, 1.5f, 1}));
    Pointer(engine::InputEvent::Type::PointerMove, kOnButton);
    // Covers the one-second rest and the 0.2 s return, which would end at zero if the unset scale
    // had been kept.
    Wait(1.5f);
    ExpectScale(scale(), {1.5f, 1.5f, 1}, "back, not shrunk to nothing");
}

}  // namespace
}  // namespace game
