#include "game/play/tutorial.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

// Tenths of a second: the tutorial's timings are whole numbers of them.
constexpr float kTenth = 0.1f;

class TutorialTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        tutorial = engine::GameObject::Create("Tutorial")->AddComponent<Tutorial>();
        runtime.Frame(kTenth);
    }

    bool Showing() const { return tutorial->gameObject().activeSelf(); }

    Tutorial* tutorial = nullptr;
};

TEST_F(TutorialTest, HidesOneSecondOfGameTimeLater) {
    tutorial->HideHand();
    Frames(9, kTenth);
    EXPECT_TRUE(Showing());
    Frames(2, kTenth);
    EXPECT_FALSE(Showing());
}

// The wait is in game time: slow motion while aiming makes it longer in real time.
TEST_F(TutorialTest, WaitsInGameTime) {
    engine::Time::SetTimeScale(0.5f);
    tutorial->HideHand();
    Frames(15, kTenth);
    EXPECT_TRUE(Showing());
    Frames(6, kTenth);
    EXPECT_FALSE(Showing());
}

TEST_F(TutorialTest, RepeatedCallsHideAtTheFirstDeadline) {
    for (int i = 0; i < 5; ++i) {
        tutorial->HideHand();
        Frames(1, kTenth);
    }
    Frames(6, kTenth);
    EXPECT_FALSE(Showing());
}

TEST_F(TutorialTest, HideHandOnAHiddenHintStartsNoWait) {
    tutorial->gameObject().SetActive(false);
    tutorial->HideHand();
    tutorial->gameObject().SetActive(true);
    Frames(20, kTenth);
    EXPECT_TRUE(Showing());
}

}  // namespace
}  // namespace game
