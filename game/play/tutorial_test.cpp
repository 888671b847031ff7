#include "game/play/tutorial.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"

namespace game {
namespace {

constexpr float kFrame = 0.1f;

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        tutorial = engine::GameObject::Create("Tutorial")->AddComponent<Tutorial>();
        runtime.Frame(kFrame);
    }
    

    bool Showing() const { return tutorial->gameObject().activeSelf(); }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) runtime.Frame(kFrame);
    }

    engine::Runtime runtime;
    Tutorial* tutorial = nullptr;
};

TEST_F(TutorialTest, HidesOneSecondOfGameTimeLater) {
    tutorial->HideHand();
    Step(9);
    EXPECT_TRUE(Showing());
    Step(2);
    EXPECT_FALSE(Showing());
}

// The wait is in game time: slow motion while aiming makes it longer in real time.
TEST_F(TutorialTest, WaitsInGameTime) {
    engine::Time::SetTimeScale(0.5f);
    tutorial->HideHand();
    Step(15);
    EXPECT_TRUE(Showing());
    Step(6);
    EXPECT_FALSE(Showing());
}

TEST_F(TutorialTest, RepeatedCallsHideAtTheFirstDeadline) {
    for (int i = 0; i < 5; ++i) {
        tutorial->HideHand();
        Step(1);
    }
    Step(6);
    EXPECT_FALSE(Showing());
}

TEST_F(TutorialTest, HideHandOnAHiddenHintStartsNoWait) {
    tutorial->gameObject().SetActive(false);
    tutorial->HideHand();
    tutorial->gameObject().SetActive(true);
    Step(20);
    EXPECT_TRUE(Showing());
}

}  // namespace
}  // namespace game
