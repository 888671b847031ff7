/*
 * Presses the buttons of the real fail panel on a lost stage "7" and checks which scene loads next
 * and how many hearts are left. Each test loads the stage, puts the panel on its canvas, sets the
 * hearts, then taps a control inside a running frame. The outcome is read from the list of scenes
 * loaded since the panel appeared and from the saved preferences, which live in a test folder of
 * their own.
 */
#include "game/play/failed_over_controller.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/save/player_data.hpp"
#include "game/scenes/prefabs/failed_over_plane.hpp"
#include "game/scenes/scene_list.hpp"
#include "tests/support/next_frame_press.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;

// Stages "7" and "8" of the game's scene list; "7" has lost and shows the real fail panel.
class FailedOverPanel : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
        RegisterFailedOverPlane();
        // With the game's own scene list the skip finds its real successor, so leaving "7" has to
        // load "8".
        runtime.SetBuildList(SceneList());
        for (const char* name : {"7", "8", "Home"}) {
            runtime.RegisterScene(name, [this](engine::Scene& scene) { BuildStage(scene); });
        }
        runtime.AddSceneLoadedListener([this](engine::Scene& scene) { loaded.push_back(scene.name()); });
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::Log::SetStderrEnabled(true);
    }

    // All three scenes get the same bare stage. Each load creates a new tap helper, so the pointer
    // refers to the scene loaded last.
    void BuildStage(engine::Scene& scene) {
        GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->gameObject().setTag("MainCamera");
        GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        if (withManager) GameObject::Create("Manager")->AddComponent<Cleaver2DDemoManager>();
        tap = GameObject::Create("Tap")->AddComponent<NextFramePress>();
        LevelLockChecker::PreSceneName = scene.name();
    }

    void LoseStage7() {
        engine::SceneManager::LoadScene("7");
        runtime.Frame(engine::kTestFrame);
        GameObject* canvas = GameObject::Find("Canvas");
        panel = engine::Resources::Instantiate("Prefabs/FailedOverPlane", &canvas->transform());
        runtime.Frame(engine::kTestFrame);
        // Cleared last, so the load of "7" itself is not counted and whatever is listed afterwards
        // was caused by the tap.
        loaded.clear();
    }

    // The player taps the named control `times` times within one frame.
    void TapButton(const std::string& control, int times) {
        engine::Button* button =
            panel->transform().Find("Panel/" + control)->gameObject().GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << control;
        // The clicks wait for the next frame and then run back to back, so a second one arrives
        // while the first skip is still under way.
        tap->action = [button, times] {
            for (int i = 0; i < times; ++i) button->onClick.Invoke();
        };
        runtime.Frame(engine::kTestFrame);
    }

    engine::TestFolder folder;
    bool withManager = true;
    GameObject* panel = nullptr;
    NextFramePress* tap = nullptr;
    std::vector<std::string> loaded;
};

struct SkipCase {
    int hearts;
    int left;
    bool skipped;
};

TEST_F(FailedOverPanel, HeartSkipCostsFiveAndMovesOnOrNothing) {
    // With a price of 5, 12 hearts leave 7, exactly 5 is enough and leaves 0, and 4 is one short,
    // so nothing is taken and the reminder appears instead.
    for (const SkipCase& c :
         {SkipCase{12, 7, true}, SkipCase{5, 0, true}, SkipCase{4, 4, false}, SkipCase{0, 0, false}}) {
        SCOPED_TRACE(c.hearts);
        // The first case sets "status8"; without the wipe it would still read 1 in the cases that
        // must not skip.
        engine::PlayerPrefs::DeleteAll();
        LoseStage7();
        PlayerData::SetCoinsAmount(c.hearts);
        engine::LogCapture log;

        TapButton("HeartSkip", 1);

        EXPECT_EQ(PlayerData::GetCoinsAmount(), c.left);
        EXPECT_EQ(loaded, c.skipped ? std::vector<std::string>{"8"} : std::vector<std::string>{});
        EXPECT_EQ(engine::PlayerPrefs::GetInt("status8", 0), c.skipped ? 1 : 0);
        EXPECT_EQ(log.Contains("ShowReminder"), !c.skipped);
    }
}

TEST_F(FailedOverPanel, ADoubleTapSkipsAndChargesOnce) {
    LoseStage7();
    // Twelve hearts would pay for two skips and leave 2, so ending on 7 shows that the second
    // press was refused and not merely unaffordable.
    PlayerData::SetCoinsAmount(12);

    TapButton("HeartSkip", 2);

    EXPECT_EQ(PlayerData::GetCoinsAmount(), 7);
    EXPECT_EQ(loaded, std::vector<std::string>{"8"});
}

TEST_F(FailedOverPanel, HeartSkipWithoutAStageManagerCostsNothing) {
    // Set before the load, because BuildStage reads it. With hearts to spare, the missing manager
    // is what stops the skip.
    withManager = false;
    LoseStage7();
    ASSERT_FALSE(Cleaver2DDemoManager::Instance);
    PlayerData::SetCoinsAmount(12);
    engine::LogCapture log;

    TapButton("HeartSkip", 1);

    EXPECT_EQ(PlayerData::GetCoinsAmount(), 12);
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(log.Contains("Cleaver2DDemoManager がない"));
}

TEST_F(FailedOverPanel, HeartSkipAfterALateClearCostsNothing) {
    LoseStage7();
    // Marks the stage as cleared while the fail panel is already up. NextScene2 then refuses, and
    // ConsumeHeartSkip returns before it touches the hearts.
    Cleaver2DDemoManager::Instance->IsBallBumped = true;
    PlayerData::SetCoinsAmount(12);

    TapButton("HeartSkip", 1);

    EXPECT_EQ(PlayerData::GetCoinsAmount(), 12);
    EXPECT_TRUE(loaded.empty());
}

TEST_F(FailedOverPanel, RetryAndHomeLeaveThroughTheStageManager) {
    // Retrying counts as a load of "7" because LoseStage7 empties the list after its own.
    for (const auto& [control, scene] : {std::pair<std::string, std::string>{"Restart", "7"},
                                         std::pair<std::string, std::string>{"Home", "Home"}}) {
        SCOPED_TRACE(control);
        LoseStage7();

        TapButton(control, 1);

        EXPECT_EQ(loaded, std::vector<std::string>{scene});
    }
}

}  // namespace
}  // namespace game
