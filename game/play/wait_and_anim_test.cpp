#include "game/play/wait_and_anim.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"

namespace game {
namespace {

constexpr float kFrame = 0.1f;

class WaitAndAnimTest : public ::testing::Test {
protected:
    
    

    // A panel with a hidden first child to reveal and a hidden second one that must stay hidden.
    void Build(float waitTime) {
        engine::GameObject* root = engine::GameObject::Create("Panel");
        first = engine::GameObject::Create("First", &root->transform());
        second = engine::GameObject::Create("Second", &root->transform());
        first->SetActive(false);
        second->SetActive(false);
        root->AddComponent<WaitAndAnim>()->waitTime = waitTime;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) runtime.Frame(kFrame);
    }

    engine::Runtime runtime;
    engine::GameObject* first = nullptr;
    engine::GameObject* second = nullptr;
};

// A paused game (the panels open over a stopped stage) must not hold the reveal back.
TEST_F(WaitAndAnimTest, RevealsTheFirstChildAfterItsRealTimeWait) {
    engine::Time::SetTimeScale(0.0f);
    Build(1.5f);
    Step(14);
    EXPECT_FALSE(first->activeSelf());
    Step(3);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
}

}  // namespace
}  // namespace game
