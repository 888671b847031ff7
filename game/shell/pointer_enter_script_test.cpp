/*
 * Sends pointer events to a button on a 540 by 960 screen and reads its local scale once the
 * tweens have had time to finish. Moving onto the button swells it to 1.1, a press and release
 * dips it to 0.95, and moving away restores it, each relative to the original scale. Every wait is
 * longer than the tween before it, such as 0.3 s for a 0.2 s swell.
 */
#include "game/shell/pointer_enter_script.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

const engine::Vector2 kOnButton{270, 480};
// 380 units from kOnButton; the 100-unit button, doubled and swollen, reaches only 110 from its
// centre.
const engine::Vector2 kAway{270, 100};
// Not one: a tween towards plain 1.1 or 0.95 instead of a multiple of the original shows.
const engine::Vector3 kOriginal{2, 2, 1};

class PointerEnterScriptTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        button = engine::GameObject::Create("Button", &canvas->transform());
        engine::RectTransform::Of(*button).setSizeDelta({100, 100});
        // Set before the script is added, so Awake records {2, 2, 1} as the original.
        button->transform().setLocalScale(kOriginal);
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>();
        feedback = button->AddComponent<PointerEnterScript>();
        Wait(engine::kTestFrame);
    }

    engine::Vector3 scale() const { return button->transform().localScale(); }

    engine::GameObject* button = nullptr;
    PointerEnterScript* feedback = nullptr;
};

void ExpectScale(engine::Vector3 actual, engine::Vector3 expected, const char* when) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << when;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << when;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << when;
}

TEST_F(PointerEnterScriptTest, AClickStaysDippedUntilThePointerLeaves) {
    EXPECT_EQ(feedback->scale_Original, kOriginal);
    // A panel has stopped the game; its buttons still answer.
    engine::Time::SetTimeScale(0.0f);
    Pointer(engine::InputEvent::Type::PointerMove, kOnButton);
    Wait(0.3f);
    ExpectScale(scale(), kOriginal * 1.1f, "hovered");
    Pointer(engine::InputEvent::Type::PointerDown, kOnButton);
    Pointer(engine::InputEvent::Type::PointerUp, kOnButton);
    // Ten times the length of the dip, to show that nothing brings the button back while the
    // pointer stays.
    Wait(1.0f);
    ExpectScale(scale(), kOriginal * 0.95f, "clicked, still on it");
    Pointer(engine::InputEvent::Type::PointerMove, kAway);
    Wait(0.3f);
    ExpectScale(scale(), kOriginal, "left");
}

TEST_F(PointerEnterScriptTest, AClickDuringTheSwellIsNotUndoneWhenTheSwellEnds) {
    // With no move or wait first, the touch itself brings the pointer in, and the click follows
    // before the swell has run. If ScaleTo did not kill the older tween, the 0.2 s swell would
    // outlast the 0.1 s dip and end at 2.2 instead of 1.9.
    Pointer(engine::InputEvent::Type::PointerDown, kOnButton);
    Pointer(engine::InputEvent::Type::PointerUp, kOnButton);
    Wait(0.5f);
    ExpectScale(scale(), kOriginal * 0.95f, "tapped straight away");
    Pointer(engine::InputEvent::Type::PointerMove, kAway);
    Wait(0.3f);
    ExpectScale(scale(), kOriginal, "left");
}

}  // namespace
}  // namespace game
