#include "game/progress/one_unlock_alert.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/progress/one_unlock_manager.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

class UnlockAlert : public engine::RuntimeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
        runtime.RegisterScene("Home", [this](engine::Scene&) {
            ++builds;
            GameObject* root = GameObject::Create("Alert_OneUnLock");
            auto* alert = root->AddComponent<OneUnlockAlert>();
            alert->stageText = GameObject::Create("Stage", &root->transform())->AddComponent<engine::Text>();
            alert->noVideo = GameObject::Create("NoVideo", &root->transform());
            root->SetActive(false);
            GameObject::Create("OneUnlockManager")->AddComponent<OneUnlockManager>()->Alert_OneUnLock = root;
        });
        runtime.LoadScene("Home");
        runtime.Frame(engine::kTestFrame);
        OneUnlockManager::Instance()->UnlockStageClicked("16", false);
        runtime.Frame(engine::kTestFrame);
    }
    void TearDown() override {
        OneUnlockAlert::showRewardedVideo = nullptr;
        PlayerPrefs::Close();
    }
    static OneUnlockAlert& Alert() { return *engine::FindObjectOfType<OneUnlockAlert>(true); }

    engine::TestFolder folder;
    int builds = 0;
};

TEST_F(UnlockAlert, ShowsTheStageAndSaysPlainlyWhenNoVideoCanBeShown) {
    EXPECT_EQ(Alert().stageText->text(), "16");
    EXPECT_FALSE(Alert().noVideo->activeSelf());
    engine::LogCapture log;
    Alert().VideoButton();
    EXPECT_TRUE(Alert().noVideo->activeSelf());
    EXPECT_TRUE(log.Contains("OneUnlock: no rewarded video is available; stage 16 stays locked"));
    EXPECT_FALSE(PlayerPrefs::HasKey("status16")) << "nothing is granted";

    // A video that cannot start says the same.
    Alert().noVideo->SetActive(false);
    OneUnlockAlert::showRewardedVideo = [](std::function<void()>) { return false; };
    Alert().VideoButton();
    EXPECT_TRUE(Alert().noVideo->activeSelf());
    EXPECT_EQ(builds, 1);
}

TEST_F(UnlockAlert, AVideoThatPaysUnlocksTheStageAndRebuildsTheGrid) {
    std::function<void()> reward;
    OneUnlockAlert::showRewardedVideo = [&reward](std::function<void()> onReward) {
        reward = std::move(onReward);
        return true;
    };
    Alert().VideoButton();
    EXPECT_FALSE(Alert().noVideo->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey("status16")) << "not before the reward";
    reward();
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(PlayerPrefs::GetInt("status16"), 1);
    EXPECT_EQ(builds, 2);
}

TEST_F(UnlockAlert, EscapeClosesIt) {
    engine::InputEvent escape;
    escape.type = engine::InputEvent::Type::KeyDown;
    escape.key = engine::KeyCode::Escape;
    engine::Input::Queue(escape);
    runtime.Frame(engine::kTestFrame);
    EXPECT_FALSE(Alert().gameObject().activeSelf());
}

}  // namespace
}  // namespace game
