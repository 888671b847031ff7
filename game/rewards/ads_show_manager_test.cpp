/*
 * Exercises the scheduler, its listener and the button registry against each mode of the desktop
 * host. The fixture opens preferences in a test folder, builds a scene with the scheduler, a video
 * button with its face and an owner for the rewards, and counts payments in paid. The cases move
 * time on with Wait and Frames, then check payments, the face's active state and captured log
 * lines, so the exact log texts of the sources are part of what is tested.
 */
#include "game/rewards/ads_show_manager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/host/host_services.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/rewards/ads_controller.hpp"
#include "game/rewards/gray.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::AdMode;
using engine::GameObject;

// The scheduler and the video-button registry over the desktop host in one of its modes.
class Scheduler : public engine::RuntimeTest {
protected:
    // Called first by each case that uses the ready-made scene, because the mode is fixed when the
    // host is added. The preferences open before the scene loads, so they are ready for whatever
    // the scene does.
    void Start(AdMode mode) {
        engine::Log::SetStderrEnabled(false);
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
        host = &runtime.GetOrAddSystem<engine::HostServices>(
            engine::HostSettings{.ads = mode, .dataFolder = folder.path(), .headless = true});
        // The objects are made inside the scene's callback, so the fixture's pointers stay null
        // until the scene has been loaded.
        runtime.RegisterScene("S", [this](engine::Scene&) {
            GameObject* ads = GameObject::Create("AllAdManager");
            scheduler = ads->AddComponent<AdsShowManager>();
            scheduler->_IsPersistent = true;
            ads->AddComponent<Gray>()->_IsPersistent = true;
            button = GameObject::Create("Video");
            face = GameObject::Create("Face", &button->transform());
            owner = GameObject::Create("Owner")->AddComponent<engine::Behaviour>();
        });
        runtime.LoadScene("S");
        Frames(1);
    }
    // The preferences and the log switch are static and outlive the fixture, so they are put back
    // for the next test.
    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::Log::SetStderrEnabled(true);
    }
    // The key press is only queued, so frames have to run before the card can react to it.
    void Escape() {
        engine::InputEvent escape;
        escape.type = engine::InputEvent::Type::KeyDown;
        escape.key = engine::KeyCode::Escape;
        engine::Input::Queue(escape);
        Frames(2);
    }
    bool Offer() {
        // The result says whether the offer was accepted, not whether it paid; the payment shows
        // up later in paid.
        return scheduler->ShowVideo(AdsShowManager::Grant(*owner, "test", [this] { ++paid; }));
    }

    engine::TestFolder folder;
    engine::HostServices* host = nullptr;
    AdsShowManager* scheduler = nullptr;
    GameObject* button = nullptr;
    GameObject* face = nullptr;
    engine::Behaviour* owner = nullptr;
    int paid = 0;
};

struct LifeCycle {
    AdMode mode;
    // Whether the mode ever has a video ready. It stands for both the coloured face and the result
    // of the offer.
    bool shows;
    // Paid once the video has run its course (the card's five seconds, or the next frame).
    int paidAfter;
};

class OfferLifeCycle : public Scheduler, public ::testing::WithParamInterface<LifeCycle> {};

// One body covers all modes. For Card, with true and 1, the face lights up, the offer is accepted
// and paid goes from 0 to 1; for Fail, with false and 0, the face stays hidden, the offer is
// refused and paid stays 0.
TEST_P(OfferLifeCycle, AnOfferPaysOnceWhenTheHostReportsTheRewardAndNeverWithoutOne) {
    const LifeCycle& c = GetParam();
    Start(c.mode);
    // As a panel does when it opens: greyed until a video reports loaded.
    Gray::Register(button);
    EXPECT_FALSE(face->activeSelf());
    Wait(1.5f);
    EXPECT_EQ(face->activeSelf(), c.shows) << "the face is coloured only while a video is ready";
    // Capturing starts after the first load, so the lines checked below belong to this offer and
    // what follows it.
    engine::LogCapture log;
    EXPECT_EQ(Offer(), c.shows);
    EXPECT_EQ(log.Contains("ShowRewardedVideo v is not ready"), !c.shows);
    EXPECT_EQ(paid, 0) << "never inside the call";
    Wait(6.0f);
    // Only the card needs a key press to close. The close brings the reload, without which the
    // face would stay grey below.
    if (c.mode == AdMode::Card) Escape();
    EXPECT_EQ(paid, c.paidAfter);
    if (c.shows) {
        // Closed: grey until the next one has loaded, then coloured again.
        EXPECT_TRUE(log.Contains("onVideoAdClosed v"));
        Wait(1.5f);
        EXPECT_TRUE(face->activeSelf());
    }
    EXPECT_EQ(paid, c.paidAfter) << "no second payment";
}

INSTANTIATE_TEST_SUITE_P(Modes, OfferLifeCycle,
                         ::testing::Values(LifeCycle{AdMode::Test, true, 1}, LifeCycle{AdMode::Card, true, 1},
                                           LifeCycle{AdMode::None, false, 0},
                                           LifeCycle{AdMode::Fail, false, 0}),
                         [](const auto& info) { return std::string(engine::AdModeName(info.param.mode)); });

TEST_F(Scheduler, ACardClosedBeforeItsCountdownEndsPaysNothing) {
    Start(AdMode::Card);
    Wait(1.5f);
    ASSERT_TRUE(Offer());
    Wait(2.0f);
    // Pressed about two seconds into the five-second countdown, so no reward is due. The six
    // seconds after it would expose one that still arrived late.
    Escape();
    Wait(6.0f);
    EXPECT_EQ(paid, 0);
}

TEST_F(Scheduler, ARewardReportedTwicePaysOnce) {
    Start(AdMode::Test);
    // The listener is called directly, without a show: the first report moves the completion out
    // and raises paid to 1, the second finds an empty function and only logs.
    AdsController listener(AdsShowManager::Grant(*owner, "twice", [this] { ++paid; }));
    listener.onVideoAdReward("v");
    listener.onVideoAdReward("v");
    EXPECT_EQ(paid, 1);
}

TEST_F(Scheduler, ARewardForAnOwnerThatIsGoneIsDroppedWithALogLine) {
    Start(AdMode::Card);
    Wait(1.5f);
    ASSERT_TRUE(Offer());
    // The owner goes after the offer was accepted and before the reward is due, so the listener
    // still runs its completion and Grant's owner check is what keeps paid at 0.
    engine::Destroy(&owner->gameObject());
    engine::LogCapture log;
    Wait(6.0f);
    Escape();
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(log.Contains("reward for test dropped: its scene is gone"));
}

TEST_F(Scheduler, AGrantIsSavedAtOnce) {
    Start(AdMode::Test);
    Wait(0.5f);
    ASSERT_TRUE(scheduler->ShowVideo(
        AdsShowManager::Grant(*owner, "hearts", [] { engine::PlayerPrefs::SetInt("CoinsAmount", 7); })));
    // AdMode::Test is the host's mode and not the scheduler's isTest, so the reward arrives in a
    // later frame and not inside ShowVideo.
    Frames(3);
    // A second store over the same folder reads what is on disk.
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CoinsAmount"), 7);
}

TEST_F(Scheduler, FailedLoadsAreRetriedAMinuteOfGameTimeApart) {
    Start(AdMode::Fail);
    engine::LogCapture log;
    // The first loads fail soon after the start, so their retries fall due shortly after 60
    // seconds: none at 59, one at 61. The failed retry schedules the next, which makes two at 121.
    Wait(59.0f);
    EXPECT_EQ(log.Count("Delay: loading the rewarded video again"), 0);
    Wait(2.0f);
    EXPECT_EQ(log.Count("Delay: loading the rewarded video again"), 1);
    EXPECT_EQ(log.Count("DelayOverScreenAds: loading the interstitial again"), 1);
    EXPECT_EQ(log.Count("BannerDelay: loading the banner again"), 1);
    Wait(60.0f);
    EXPECT_EQ(log.Count("Delay: loading the rewarded video again"), 2);
}

TEST_F(Scheduler, EachInterstitialRequestShowsOneWhenLoadedWithNoCoolDown) {
    Start(AdMode::Test);
    Wait(0.5f);
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        scheduler->OverScreenAds();
        // Gives the shown interstitial time to close and its replacement time to load; without
        // these frames the next request would find nothing loaded and the count would fall short
        // of 3.
        Frames(3);
    }
    EXPECT_EQ(log.Count("ShowInterstitial i"), 3);
}

// Builds its own scene because isTest must be set before the scheduler's Start. The host runs in
// Card mode, which does load videos, so the empty slots after 1.5 seconds come from isTest alone.
TEST_F(Scheduler, TestModeAsksForNothingAndPaysAtOnceButThePauseInterstitialStillLoads) {
    engine::LogCapture log;
    engine::Log::SetStderrEnabled(false);
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
    runtime.GetOrAddSystem<engine::HostServices>(
        engine::HostSettings{.ads = AdMode::Card, .dataFolder = folder.path(), .headless = true});
    runtime.RegisterScene("S", [this](engine::Scene&) {
        scheduler = GameObject::Create("AllAdManager")->AddComponent<AdsShowManager>();
        scheduler->isTest = true;
    });
    runtime.LoadScene("S");
    Wait(1.5f);
    EXPECT_FALSE(AdsShowManager::IsLoaded("v"));
    EXPECT_FALSE(AdsShowManager::IsLoaded("i"));
    int now = 0;
    EXPECT_TRUE(scheduler->ShowVideo([&now] { ++now; }));
    // Checked with no frame in between, which proves that the completion ran inside the call.
    EXPECT_EQ(now, 1);
    // Returns early in test mode, so the log line and the load checked below can only come from
    // ScreenAds.
    scheduler->OverScreenAds();
    scheduler->ScreenAds();
    EXPECT_TRUE(log.Contains("PauseInterstitial i is not ready"));
    Wait(1.5f);
    EXPECT_TRUE(AdsShowManager::IsLoaded("i"));
}

TEST_F(Scheduler, TheRegistryKeepsEachFaceOnceAndForgetsFacesThatAreGone) {
    Start(AdMode::None);
    Gray& gray = *Gray::Instance;
    gray.Add(face);
    gray.Add(face);
    // FaceOf finds the child already added twice, so three calls still leave one entry.
    gray.Add(Gray::FaceOf(*button));
    EXPECT_EQ(gray.objs.size(), 1u);
    engine::Destroy(button);
    Frames(1);
    // Dead faces stay listed until the next add or switch, so a switch is needed before the list
    // is checked.
    Gray::OnColors();
    EXPECT_TRUE(gray.objs.empty());
    GameObject* plain = GameObject::Create("Plain");
    EXPECT_EQ(Gray::FaceOf(*plain), plain) << "a button without a face greys as a whole";
}

}  // namespace
}  // namespace game
