#include "game/play/wait_and_anim.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

// Tenths of a second: the waits are whole numbers of them.
constexpr float kTenth = 0.1f;

class WaitAndAnimTest : public engine::RuntimeTest {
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

    engine::GameObject* first = nullptr;
    engine::GameObject* second = nullptr;
};

// A paused game (the panels open over a stopped stage) must not hold the reveal back.
TEST_F(WaitAndAnimTest, RevealsTheFirstChildAfterItsRealTimeWait) {
    engine::Time::SetTimeScale(0.0f);
    Build(1.5f);
    Frames(14, kTenth);
    EXPECT_FALSE(first->activeSelf());
    Frames(3, kTenth);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
}

}  // namespace
}  // namespace game
