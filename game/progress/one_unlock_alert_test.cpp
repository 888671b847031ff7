/*
 * Drives the unlock panel from the tile's click to the stored result, under different advertising
 * modes. The fixture builds a home scene, counts its builds and opens the alert for stage 16.
 * Three suite names share that fixture, so that refusal, payout and closing can run under their
 * own modes. The build count shows whether the unlock reloaded the scene.
 */
#include "game/progress/one_unlock_alert.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/host/host_services.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/progress/one_unlock_manager.hpp"
#include "game/rewards/ads_show_manager.hpp"
#include "game/rewards/hint_manager.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// The home screen's unlock alert with the real scheduler and hint manager, over a host whose
// advertising mode each test picks.
class UnlockAlert : public engine::RuntimeTest, public ::testing::WithParamInterface<engine::AdMode> {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
        runtime.GetOrAddSystem<engine::HostServices>(
            engine::HostSettings{.ads = GetParam(), .dataFolder = folder.path(), .headless = true});
        runtime.RegisterScene("Home", [this](engine::Scene&) {
            ++builds;
            GameObject::Create("AllAdManager")->AddComponent<AdsShowManager>()->_IsPersistent = true;
            GameObject::Create("HintManager")->AddComponent<HintManager>();
            GameObject* root = GameObject::Create("Alert_OneUnLock");
            auto* alert = root->AddComponent<OneUnlockAlert>();
            alert->stageText = GameObject::Create("Stage", &root->transform())->AddComponent<engine::Text>();
            alert->noVideo = GameObject::Create("NoVideo", &root->transform());
            // The panel starts hidden, so that the click in SetUp enables it and OnEnable reads
            // the stage name at that moment.
            root->SetActive(false);
            GameObject::Create("OneUnlockManager")->AddComponent<OneUnlockManager>()->Alert_OneUnLock = root;
        });
        runtime.LoadScene("Home");
        runtime.Frame(engine::kTestFrame);
        // Stage 16 of the normal pass, whose result is stored under "status16".
        OneUnlockManager::Instance()->UnlockStageClicked("16", false);
        runtime.Frame(engine::kTestFrame);
    }
    void TearDown() override { PlayerPrefs::Close(); }
    // The search includes inactive objects, since the panel may already be closed when a test
    // looks at it.
    static OneUnlockAlert& Alert() { return *engine::FindObjectOfType<OneUnlockAlert>(true); }

    engine::TestFolder folder;
    int builds = 0;
};

using NoVideo = UnlockAlert;
using PayingVideo = UnlockAlert;

TEST_P(NoVideo, ShowsTheStageAndSaysPlainlyWhenNoVideoCanBeShown) {
    Frames(70);
    EXPECT_EQ(Alert().stageText->text(), "16");
    EXPECT_FALSE(Alert().noVideo->activeSelf());
    engine::LogCapture log;
    // In both modes the hint manager turns the request down, so the button falls through to the
    // log line and the refusal text.
    Alert().VideoButton();
    EXPECT_TRUE(Alert().noVideo->activeSelf());
    EXPECT_TRUE(log.Contains("OneUnlock: no rewarded video is available; stage 16 stays locked"));
    Frames(70);
    // Asks for the key itself, because reading a number could not tell a missing entry from a
    // stored zero.
    EXPECT_FALSE(PlayerPrefs::HasKey("status16")) << "nothing is granted";
    EXPECT_EQ(builds, 1);
}

// Having no adverts and having adverts that fail must look the same to the player.
INSTANTIATE_TEST_SUITE_P(NoneAndFail, NoVideo, ::testing::Values(engine::AdMode::None, engine::AdMode::Fail));

TEST_P(PayingVideo, AVideoThatPaysUnlocksTheStageAndRebuildsTheGrid) {
    Frames(70);
    Alert().VideoButton();
    EXPECT_FALSE(Alert().noVideo->activeSelf());
    // Starting the video must not unlock the stage; that waits for the callback given to the hint
    // manager.
    EXPECT_FALSE(PlayerPrefs::HasKey("status16")) << "not before the reward";
    // The card counts down for five seconds, then closes by its button or Escape.
    Wait(6.0f);
    engine::InputEvent escape;
    escape.type = engine::InputEvent::Type::KeyDown;
    escape.key = engine::KeyCode::Escape;
    // This Escape is meant for the advert's card, and the frames after it let the reward and the
    // scene reload go through.
    engine::Input::Queue(escape);
    Frames(3);
    EXPECT_EQ(PlayerPrefs::GetInt("status16"), 1);
    // One build comes from SetUp and the second from the reload in OneUnlock.
    EXPECT_EQ(builds, 2);
}

INSTANTIATE_TEST_SUITE_P(TestAndCard, PayingVideo,
                         ::testing::Values(engine::AdMode::Test, engine::AdMode::Card));

TEST_P(UnlockAlert, EscapeClosesIt) {
    engine::InputEvent escape;
    escape.type = engine::InputEvent::Type::KeyDown;
    escape.key = engine::KeyCode::Escape;
    // The key is queued first and seen by the panel's Update in the next frame.
    engine::Input::Queue(escape);
    runtime.Frame(engine::kTestFrame);
    EXPECT_FALSE(Alert().gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Test, UnlockAlert, ::testing::Values(engine::AdMode::Test));

}  // namespace
}  // namespace game
