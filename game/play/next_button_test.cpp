/*
 * Loads small stage scenes and checks when the next-stage button is visible and what a press leads
 * to. Each scene builds its own manager, hint manager, alert and button, and stores the new button
 * in `next`. A listener records the loaded scenes by name, so a test can tell a press that moved
 * on from one that stayed. The unlock state comes from preferences written before the stage is
 * opened.
 */
#include "game/play/next_button.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/ui/canvas.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/rewards/hint_manager.hpp"
#include "game/rewards/ui_timer.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/scenes/scene_list.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Stage scenes "1" … "3" of the game's scene list, each with a next-stage button.
class NextButtonTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
        runtime.SetBuildList(SceneList());
        for (const char* name : {"1", "2", "3"}) {
            runtime.RegisterScene(name, [this](engine::Scene& scene) {
                // Names the current stage before the button exists, so the name is in place when
                // its Start asks whether another stage follows.
                LevelLockChecker::PreSceneName = scene.name();
                GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
                GameObject::Create("Manager")->AddComponent<Cleaver2DDemoManager>();
                // Replaced on each load; a pointer taken from an earlier scene must not be kept.
                next = GameObject::Create("Next")->AddComponent<NextButton>();
                auto* hints = GameObject::Create("HintManager")->AddComponent<HintManager>();
                GameObject* alert = GameObject::Create("SkipAlert");
                hints->skipTimer = alert->AddComponent<UITimer>();
                // Starts hidden, so an alert seen after a press was raised by that press.
                alert->SetActive(false);
            });
        }
        runtime.AddSceneLoadedListener([this](engine::Scene& scene) { loaded.push_back(scene.name()); });
    }
    void TearDown() override {
        // LastLevel is static and outlives the fixture, so the value changed by a test is put back
        // to 120.
        LevelLockChecker::LastLevel = 120;
        PlayerPrefs::Close();
        engine::Log::SetStderrEnabled(true);
    }

    void Open(const std::string& stage) {
        engine::SceneManager::LoadScene(stage);
        runtime.Frame(engine::kTestFrame);
        // Forgets the load of the stage itself; whatever is recorded later was caused by the test.
        loaded.clear();
    }

    engine::TestFolder folder;
    NextButton* next = nullptr;
    std::vector<std::string> loaded;
};

struct ShownCase {
    const char* stage;
    int lastLevel;
    bool shown;
};

// What counts is the stage against LastLevel, not the stage alone: "2" hides when the last level
// is 2 and shows when it is 3.
TEST_F(NextButtonTest, HidesOnTheLastStage) {
    for (const ShownCase& c : {ShownCase{"1", 120, true}, ShownCase{"2", 2, false}, ShownCase{"3", 3, false},
                               ShownCase{"2", 3, true}}) {
        SCOPED_TRACE(std::string(c.stage) + " of " + std::to_string(c.lastLevel));
        // Set before Open, because the button decides in Start, which does not run again for the
        // same object.
        LevelLockChecker::LastLevel = c.lastLevel;
        Open(c.stage);

        EXPECT_EQ(next->gameObject().activeSelf(), c.shown);
    }
}

// Either "unlocked" at 1 or "status3_3" at 2 is enough to skip; "unlocked" at 0 is not, and must
// leave the player in stage "1" with the alert showing.
TEST_F(NextButtonTest, NextSkipsWithoutAlertOnlyWhenAllIsUnlocked) {
    struct Case {
        const char* key;
        int value;
        bool skips;
    };
    for (const Case& c :
         {Case{"unlocked", 1, true}, Case{"status3_3", 2, true}, Case{"unlocked", 0, false}}) {
        SCOPED_TRACE(c.key + std::to_string(c.value));
        // Clears the key of the case before, which would otherwise keep everything unlocked, as
        // well as the status2 a skip has written.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(c.key, c.value);
        Open("1");
        // Created after Open, so it is the press that has to log the alert, not the loading.
        engine::LogCapture log;

        next->NextPressed();
        // Gives a requested scene load a frame to happen before the list is compared.
        runtime.Frame(engine::kTestFrame);

        EXPECT_EQ(loaded, c.skips ? std::vector<std::string>{"2"} : std::vector<std::string>{});
        // A skip also records stage 2 in preferences as 1; without one the key stays absent and
        // reads as the default 0.
        EXPECT_EQ(PlayerPrefs::GetInt("status2", 0), c.skips ? 1 : 0);
        // Otherwise the skip alert offers the same skip for a video.
        EXPECT_EQ(log.Contains("ShowAlert_Skip"), !c.skips);
        EXPECT_EQ(HintManager::Instance()->skipTimer->Showing(), !c.skips);
    }
}

}  // namespace
}  // namespace game
