/*
 * Runs the clear effect in a test runtime and checks it through its event order, the active scene
 * and the captured log. The fixture opens stage 5 with one ball in it, and an EventLog on the same
 * object records what the clip sends. From there the tests let time pass, press the panel's
 * buttons through GameOverController or call SendAnalytics directly. One further test reads the
 * clip's event times without playing it.
 */
#include "game/play/colorful_ball.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/ui/canvas.hpp"
#include "game/play/game_over_controller.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/scenes/prefabs/ball_colorful.hpp"
#include "game/scenes/prefabs/game_over_plane.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;

// Writes down every event the effect's animation sends, in order.
class EventLog : public engine::Behaviour, public engine::AnimationEventReceiver {
public:
    void OnAnimationEvent(const engine::AnimationEvent& event) override {
        names.push_back(event.functionName);
    }
    std::vector<std::string> names;
};

class ColorfulBallEffect : public engine::RuntimeTest {
protected:
    // The prefabs and scenes are registered before anything is loaded or instantiated from them.
    // Every scene gets a Canvas because ShowOverPlane looks one up by name to be the panel's
    // parent.
    void SetUp() override {
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
        RegisterBallColorful();
        RegisterGameOverPlane();
        runtime.SetBuildList({"Home", "5", "6"});
        for (const char* name : {"Home", "5", "6"}) {
            runtime.RegisterScene(
                name, [](engine::Scene&) { GameObject::Create("Canvas")->AddComponent<engine::Canvas>(); });
        }
        runtime.LoadScene("5");
        LevelLockChecker::PreSceneName = "5";
        GameObject* object = engine::Resources::Instantiate("Prefabs/Ball_Colorful");
        object->transform().setPosition({4, 6, 0});
        effect = object->GetComponent<ColorfulBall>();
        events = object->AddComponent<EventLog>();
    }
    void TearDown() override {
        // Undoes the half speed set by the haptic test, even if that test ends early, so later
        // tests run at normal speed.
        engine::Time::SetTimeScale(1.0f);
        engine::PlayerPrefs::Close();
    }

    // Compares the first occurrence of both names. A missing name gives false, so a true result
    // also proves that both events came.
    static bool Before(const std::vector<std::string>& names, const std::string& first,
                       const std::string& second) {
        auto a = std::find(names.begin(), names.end(), first);
        auto b = std::find(names.begin(), names.end(), second);
        return a != names.end() && b != names.end() && a < b;
    }

    engine::TestFolder folder;
    engine::LogCapture log;
    engine::Ref<ColorfulBall> effect;
    engine::Ref<EventLog> events;
};

TEST_F(ColorfulBallEffect, WaitsUnderTheClearPanelUntilAChoice) {
    // Long enough that a clip which failed to pause would show up as extra names in the event
    // list.
    Wait(5.0f);

    ASSERT_TRUE(effect);
    EXPECT_TRUE(log.Contains("ShowOverPlane"));
    EXPECT_NE(GameObject::Find("Canvas/GameOverPlane"), nullptr);
    EXPECT_EQ(effect->ator->speed(), 0.0f);
    EXPECT_EQ(effect->gameObject().GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_NEAR(effect->transform().position().y, -10.0f, 1e-3f);
    EXPECT_NE(GameObject::Find("Cam_ColorfulBall"), nullptr);
    // The whole list is compared, so the absence of SceneMove is checked too; that is what keeps
    // stage 5 active.
    const std::vector<std::string> paused = {"SceneMoveAnimStart", "SendAnalytics", "ShowOverPlane"};
    EXPECT_EQ(events->names, paused);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "5");
}

struct ChoiceCase {
    const char* button;
    void (GameOverController::*press)();
    const char* scene;
};

TEST_F(ColorfulBallEffect, AChoiceOpensItsSceneBehindTheEffectWhichThenGoes) {
    const std::vector<ChoiceCase> cases = {
        {"next", &GameOverController::NextLevel, "6"},
        {"replay", &GameOverController::Restart, "5"},
        {"home", &GameOverController::Home, "Home"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.button);
        // The first pass uses the ball from SetUp. By the end of a pass the effect has destroyed
        // itself, so the next one reopens stage 5 and makes a new ball with its own log.
        if (!effect) {
            runtime.LoadScene("5");
            GameObject* object = engine::Resources::Instantiate("Prefabs/Ball_Colorful");
            effect = object->GetComponent<ColorfulBall>();
            events = object->AddComponent<EventLog>();
        }
        // Gives the clip time to reach ShowOverPlane, which creates the panel whose controller is
        // used below.
        Wait(3.0f);
        ASSERT_NE(GameOverController::Instance, nullptr);
        // Lives exactly as long as the scene the choice is made in.
        engine::Ref<GameObject> marker = GameObject::Create("Marker");

        (GameOverController::Instance.get()->*c.press)();
        // Shortly after the press the load is still held, so both the effect and the old scene
        // must be there.
        Wait(0.1f);
        ASSERT_TRUE(effect);
        EXPECT_TRUE(marker) << "the scene waits for the effect";
        Wait(0.5f);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), c.scene);
        // The name alone can't prove the replay case, where "5" is active before and after. The
        // dead marker shows that the old scene was really replaced.
        EXPECT_FALSE(marker);
        // Copied now because the log sits on the ball and goes with it during the next wait.
        const std::vector<std::string> names = events ? events->names : std::vector<std::string>{};
        Wait(2.0f);

        EXPECT_FALSE(effect) << "the effect ends with its animation";
        EXPECT_TRUE(Before(names, "ShowOverPlane", "SceneMove"));
        EXPECT_TRUE(Before(names, "SceneMove", "OpenSoundPlay"));
    }
}

using ColorfulBallClip = engine::RuntimeTest;

TEST_F(ColorfulBallClip, EventsComeInAnOrderTheEffectAllows) {
    RegisterBallColorful();
    GameObject* object = engine::Resources::Instantiate("Prefabs/Ball_Colorful");
    auto clip = object->GetComponent<engine::Animation>()->GetClip("Ball_Colorful");
    ASSERT_NE(clip, nullptr);

    // Returns the time of the first event with that name. The -1 for a missing one could satisfy
    // the less-than checks, so ADD_FAILURE is what makes the test fail.
    auto at = [&](const std::string& name) {
        for (const auto& event : clip->events()) {
            if (event.functionName == name) return event.time;
        }
        ADD_FAILURE() << name << " missing";
        return -1.0f;
    };
    const float pause = at("ShowOverPlane");
    EXPECT_LT(at("SceneMoveAnimStart"), pause);
    EXPECT_LT(at("SendAnalytics"), pause) << "the next scene's ball renames the stage once it opens";
    EXPECT_GT(at("SceneMove"), pause);
    EXPECT_GT(at("OpenSoundPlay"), pause);
    for (const auto& event : clip->events()) {
        if (event.functionName != "SceneMoveAnimFinish") {
            // Strictly earlier, because SceneMoveAnimFinish destroys the object and later events
            // would have nobody to receive them.
            EXPECT_LT(event.time, at("SceneMoveAnimFinish"));
        }
    }
}

struct AnalyticsCase {
    const char* stage;
    const char* key;
    int value;
};

// Covers a one-digit stage, a two-digit one, a three-digit one and a name without a number. Stage
// 120 gives key prefix 12 and value 0, while "Editor" counts as level 0 and so gives prefix 0 and
// value 0.
TEST_F(ColorfulBallEffect, AnalyticsFileTheStageByTensAndUnits) {
    for (const AnalyticsCase& c :
         {AnalyticsCase{"37", "3level_id_per10", 7}, AnalyticsCase{"5", "0level_id_per10", 5},
          AnalyticsCase{"120", "12level_id_per10", 0}, AnalyticsCase{"Editor", "0level_id_per10", 0}}) {
        SCOPED_TRACE(c.stage);
        // SendAnalytics adds to dict without emptying it, so entries from the case before would
        // break the size check.
        effect->dict.clear();
        LevelLockChecker::PreSceneName = c.stage;
        effect->SendAnalytics();
        EXPECT_EQ(effect->dict.size(), 1u);
        EXPECT_EQ(effect->dict[c.key], c.value);
    }
}

// The pulse counts real time: a clear in slow motion buzzes as soon as one at full speed.
TEST_F(ColorfulBallEffect, GivesOneHapticPulseATenthOfASecondInUnlessVibrationIsOff) {
    engine::Time::SetTimeScale(0.5f);
    Frames(5);
    EXPECT_EQ(log.Count("haptic pulse"), 0) << "after 5 frames of real time";
    // Eight frames in all. Counted in slowed time they would be worth four, fewer than the five
    // that were just shown to be too short, so a pulse on scaled time would fail here.
    Frames(3);
    EXPECT_EQ(log.Count("haptic pulse"), 1) << "after 8 frames of real time";
    Wait(5.0f);
    // Start launches the routine once and it doesn't loop, so a longer wait must add no second
    // pulse.
    EXPECT_EQ(log.Count("haptic pulse"), 1);
    engine::Time::SetTimeScale(1.0f);

    engine::Destroy(&effect->gameObject());
    runtime.Frame(engine::kTestFrame);
    // Set before the new ball exists, well ahead of its pulse, which is due a tenth of a second
    // after it starts.
    engine::PlayerPrefs::SetInt("isNoVibe", 1);
    // Drops the first ball's pulse from the log, so the zero below speaks for the second ball
    // alone.
    log.Clear();
    engine::Resources::Instantiate("Prefabs/Ball_Colorful");
    Wait(1.0f);
    EXPECT_EQ(log.Count("haptic pulse"), 0);
}

}  // namespace
}  // namespace game
