/*
 * Runs the ad host in each of its modes on a runtime whose frames the tests advance themselves. A
 * test calls Start with a mode, loads and shows ads, lets time or input pass, and compares one
 * list of notices with what it expects. The listeners and the game component write into that same
 * list, so the order of pauses against ad callbacks is checked too. Checks made straight after a
 * call, before a frame has run, show that nothing is reported from inside it.
 */
#include "engine/host/desktop_ad_host.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/host/host_services.hpp"
#include "engine/input/input.hpp"
#include "engine/render/memory_render_target.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/top_layers.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace engine {
namespace {

// Every callback and pause notice, in the order they arrived, as "callback name [reason]".
using Heard = std::vector<std::string>;

// Writes to a list it does not own, so several listeners in a test leave one common sequence.
class RecordingListener : public AdHostListener {
public:
    explicit RecordingListener(Heard& heard) : heard_(heard) {}
    void onInterstitialLoaded(const std::string& n) override { Note("interstitialLoaded " + n); }
    void onInterstitialLoadFailed(const std::string& n, const std::string& r) override {
        Note("interstitialLoadFailed " + n + " " + r);
    }
    void onInterstitialShow(const std::string& n) override { Note("interstitialShow " + n); }
    void onInterstitialClicked(const std::string& n) override { Note("interstitialClicked " + n); }
    void onInterstitialClosed(const std::string& n) override { Note("interstitialClosed " + n); }
    void onVideoAdLoaded(const std::string& n) override { Note("videoLoaded " + n); }
    void onVideoAdFailed(const std::string& n, const std::string& r) override {
        Note("videoFailed " + n + " " + r);
    }
    void onVideoAdShow(const std::string& n) override { Note("videoShow " + n); }
    void onVideoAdClicked(const std::string& n) override { Note("videoClicked " + n); }
    void onVideoAdComplete(const std::string& n) override { Note("videoComplete " + n); }
    void onVideoAdClosed(const std::string& n) override { Note("videoClosed " + n); }
    void onVideoAdReward(const std::string& n) override { Note("videoReward " + n); }
    void onBannerLoaded(const std::string& n) override { Note("bannerLoaded " + n); }
    void onBannerLoadFailed(const std::string& n, const std::string& r) override {
        Note("bannerLoadFailed " + n + " " + r);
    }
    void onBannerShow(const std::string& n) override { Note("bannerShow " + n); }

private:
    void Note(std::string what) { heard_.push_back(std::move(what)); }
    Heard& heard_;
};

// A running component of the game: what it hears of pauses and what input reaches it.
class GameSide : public Behaviour {
public:
    // Set by Start after the component is added; a pause notice before that would go through a
    // null pointer.
    Heard* heard = nullptr;
    int pointerDowns = 0;
    int pointerUps = 0;
    int escapes = 0;
    bool held = false;

    void OnApplicationPause(bool paused) override { heard->push_back(paused ? "pause" : "resume"); }
    void Update() override {
        // The counts add up over the whole test, while held is overwritten and tells only how the
        // latest Update found the pointer.
        pointerDowns += Input::GetMouseButtonDown() ? 1 : 0;
        pointerUps += Input::GetMouseButtonUp() ? 1 : 0;
        escapes += Input::GetKeyDown(KeyCode::Escape) ? 1 : 0;
        held = Input::GetMouseButton();
    }
};

// Repeats the text from the host's own source, where it is private; the two have to be changed
// together.
constexpr const char* kFail = "no fill (--ads fail)";

class AdHostTest : public RuntimeTest {
protected:
    // Comes first in a test, as host and game are null until then. The mode is fixed once the
    // services are built.
    void Start(AdMode mode) {
        host = &runtime.GetOrAddSystem<HostServices>(
            HostSettings{.ads = mode, .dataFolder = folder.path(), .headless = true});
        game = GameObject::Create("Game")->AddComponent<GameSide>();
        game->heard = &heard;
        Frames(1);
    }
    AdHost& ads() { return host->ads(); }
    std::shared_ptr<AdHostListener> Listener() { return std::make_shared<RecordingListener>(heard); }
    void Key(KeyCode key) {
        // Press and release go into separate frames, so the game would have a frame of its own to
        // see the key go down.
        for (InputEvent::Type type : {InputEvent::Type::KeyDown, InputEvent::Type::KeyUp}) {
            InputEvent e;
            e.type = type;
            e.key = key;
            Input::Queue(e);
            Frames(1);
        }
    }
    // Uses the same screen size that the host passes to the card.
    Vector2 CloseButtonCentre() const {
        return AdCard::CloseButton(
                   {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())})
            .center();
    }
    // A rewarded video loaded and on screen, with what was heard until then forgotten.
    void ShowLoadedVideo() {
        ads().LoadRewardedVideo("v", Listener());
        // A load takes 60 frames at 1/60 s; the extra 0.1 s adds six as a margin.
        Wait(DesktopAdHost::kLoadSeconds + 0.1f);
        ASSERT_TRUE(ads().IsLoaded("v"));
        // Cleared before the show call, so the list holds only what comes from that call on.
        heard.clear();
        ads().ShowRewardedVideo("v", Listener());
    }

    TestFolder folder;
    HostServices* host = nullptr;
    GameSide* game = nullptr;
    Heard heard;
};

enum class AdKind { Interstitial, Video, Banner };

struct LoadCase {
    AdMode mode;
    AdKind kind;
    // Frames after the load call when it is reported (0: never), and what is heard.
    int reportFrame;
    // What IsLoaded has to answer from the report on.
    bool loaded;
    Heard heard;
};

class AdLoads : public AdHostTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(AdLoads, ReportEachModesOutcomeOnceAndNeverInsideTheCall) {
    const LoadCase& c = GetParam();
    Start(c.mode);
    const std::string pid = c.kind == AdKind::Interstitial ? "i" : c.kind == AdKind::Video ? "v" : "b";
    if (c.kind == AdKind::Interstitial) ads().LoadInterstitial(pid, Listener());
    if (c.kind == AdKind::Video) ads().LoadRewardedVideo(pid, Listener());
    if (c.kind == AdKind::Banner) ads().LoadBanner(pid, 540, 150, Listener());
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(ads().IsLoaded(pid));
    if (c.reportFrame > 1) {
        // For a report at frame 60 this runs 59 silent frames, and the single frame below has to
        // bring it.
        Frames(c.reportFrame - 1);
        EXPECT_TRUE(heard.empty());
        EXPECT_FALSE(ads().IsLoaded(pid));
    }
    // A mode that never reports gets 600 frames, ten seconds, to prove it.
    Frames(c.reportFrame > 0 ? 1 : 600);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(ads().IsLoaded(pid), c.loaded);
    // Two more seconds would show a second report of the same load.
    Frames(120);
    EXPECT_EQ(heard, c.heard) << "reported once";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AdLoads,
    ::testing::Values(
        LoadCase{AdMode::Card, AdKind::Video, 60, true, {"videoLoaded v"}},
        LoadCase{AdMode::Card, AdKind::Interstitial, 60, true, {"interstitialLoaded i"}},
        LoadCase{AdMode::Card, AdKind::Banner, 60, true, {"bannerLoaded b"}},
        LoadCase{AdMode::Test, AdKind::Video, 1, true, {"videoLoaded v"}},
        LoadCase{AdMode::Test, AdKind::Interstitial, 1, true, {"interstitialLoaded i"}},
        LoadCase{AdMode::None, AdKind::Video, 0, false, {}},
        LoadCase{AdMode::None, AdKind::Banner, 0, false, {}},
        LoadCase{AdMode::Fail, AdKind::Video, 1, false, {std::string("videoFailed v ") + kFail}},
        LoadCase{
            AdMode::Fail, AdKind::Interstitial, 1, false, {std::string("interstitialLoadFailed i ") + kFail}},
        LoadCase{AdMode::Fail, AdKind::Banner, 1, false, {std::string("bannerLoadFailed b ") + kFail}}));

TEST_F(AdHostTest, RewardedCardPausesShowsPaysOnceThenClosesOnItsButton) {
    Start(AdMode::Card);
    ShowLoadedVideo();
    EXPECT_TRUE(heard.empty()) << "nothing inside the show call";
    EXPECT_FALSE(ads().IsLoaded("v")) << "a shown video is used up";
    ASSERT_TRUE(ads().Showing());
    // The notices are due one frame after the show call, the pause first.
    Frames(1);
    EXPECT_EQ(heard, (Heard{"pause", "videoShow v"}));

    // The close button only comes with the end of the countdown; pressing there before is a click.
    Tap(CloseButtonCentre());
    EXPECT_TRUE(ads().Showing());
    // The countdown began at the show call and this wait only starts after the click, so it is
    // over by the end.
    Wait(AdCard::kVideoSeconds);
    EXPECT_EQ(heard, (Heard{"pause", "videoShow v", "videoClicked v", "videoComplete v", "videoReward v"}));
    EXPECT_TRUE(host->desktopAds().card()->closable());

    // The paid card stays open until it is closed, and the extra time must not pay again.
    Wait(3.0f);
    Tap(CloseButtonCentre());
    EXPECT_FALSE(ads().Showing());
    EXPECT_EQ(heard, (Heard{"pause", "videoShow v", "videoClicked v", "videoComplete v", "videoReward v",
                            "resume", "videoClosed v"}));
    Frames(120);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "videoReward v"), 1);
}

TEST_F(AdHostTest, EscapeClosesTheCardEarlyWithNothingPaidAndNeverReachesTheGame) {
    Start(AdMode::Card);
    ShowLoadedVideo();
    // Two seconds end before the countdown does, so nothing is complete yet.
    Wait(2.0f);
    Key(KeyCode::Escape);
    EXPECT_FALSE(ads().Showing());
    EXPECT_EQ(heard, (Heard{"pause", "videoShow v", "resume", "videoClosed v"}));
    EXPECT_EQ(game->escapes, 0);
    // A full countdown's worth of time passes to show that the closed video does not go on and pay
    // later.
    Wait(AdCard::kVideoSeconds);
    EXPECT_EQ(heard, (Heard{"pause", "videoShow v", "resume", "videoClosed v"}));

    // The game has its back key again.
    Key(KeyCode::Escape);
    EXPECT_EQ(game->escapes, 1);
}

TEST_F(AdHostTest, TheGameGetsNoInputWhileACardShowsAndItsHeldPointerIsLetGo) {
    Start(AdMode::Card);
    Pointer(InputEvent::Type::PointerDown, {100, 100});
    ASSERT_EQ(game->pointerDowns, 1);
    ShowLoadedVideo();
    Frames(1);
    EXPECT_FALSE(game->held);
    // The release goes to the card, so the game sees neither this nor the tap and drag after it.
    Pointer(InputEvent::Type::PointerUp, {100, 100});
    Tap({200, 300});
    Drag({50, 50}, {300, 400}, 4);
    EXPECT_EQ(game->pointerDowns, 1);
    EXPECT_EQ(game->pointerUps, 0) << "the drag under way when the card opened never completes";

    Wait(AdCard::kVideoSeconds);
    Tap(CloseButtonCentre());
    ASSERT_FALSE(ads().Showing());
    EXPECT_EQ(game->pointerUps, 0) << "the tap that closed the card is the card's";
    Tap({200, 300});
    // Two presses but one release: the first press was cut off by the card.
    EXPECT_EQ(game->pointerDowns, 2);
    EXPECT_EQ(game->pointerUps, 1);
}

TEST_F(AdHostTest, InterstitialCardClosesAfterItsWaitAndItsListenerMayLoadTheNext) {
    Start(AdMode::Card);
    // What the game's listener does: the closed interstitial makes way for the next.
    struct Reloader : RecordingListener {
        Reloader(Heard& heard, AdHost& ads) : RecordingListener(heard), heard(heard), ads(ads) {}
        void onInterstitialClosed(const std::string& n) override {
            // The load below runs during a delivery, and its listener is a plain recorder, so the
            // reloading happens once.
            RecordingListener::onInterstitialClosed(n);
            ads.LoadInterstitial("i", std::make_shared<RecordingListener>(heard));
        }
        // The base keeps its reference private, so this one is needed to build the next listener.
        Heard& heard;
        AdHost& ads;
    };
    // An interstitial's show call takes no listener, so the one given here hears the close as
    // well.
    ads().LoadInterstitial("i", std::make_shared<Reloader>(heard, ads()));
    Wait(1.1f);
    heard.clear();
    ads().ShowInterstitial("i");
    Frames(1);
    EXPECT_EQ(heard, (Heard{"pause", "interstitialShow i"}));
    // Stops half a second short of the close button; the 0.6 s below goes past it.
    Wait(AdCard::kInterstitialCloseAfter - 0.5f);
    Key(KeyCode::Return);
    EXPECT_TRUE(ads().Showing()) << "only Escape or the close button end it";
    Wait(0.6f);
    Tap(CloseButtonCentre());
    EXPECT_FALSE(ads().Showing());
    EXPECT_EQ(heard, (Heard{"pause", "interstitialShow i", "resume", "interstitialClosed i"}));
    EXPECT_FALSE(ads().IsLoaded("i"));
    // The new load began with the close notice and needs its full time again.
    Wait(DesktopAdHost::kLoadSeconds + 0.1f);
    EXPECT_TRUE(ads().IsLoaded("i"));
    EXPECT_EQ(heard.back(), "interstitialLoaded i");
}

TEST_F(AdHostTest, TestModePaysOnTheNextFrameWithoutACardOrAPause) {
    Start(AdMode::Test);
    ads().LoadRewardedVideo("v", Listener());
    Frames(1);
    heard.clear();
    ads().ShowRewardedVideo("v", Listener());
    EXPECT_FALSE(ads().Showing());
    EXPECT_TRUE(heard.empty());
    // All four callbacks arrive in this one frame, and no pause is among them.
    Frames(1);
    EXPECT_EQ(heard, (Heard{"videoShow v", "videoComplete v", "videoReward v", "videoClosed v"}));
    EXPECT_FALSE(ads().IsLoaded("v"));
}

class UnloadedShows : public AdHostTest, public ::testing::WithParamInterface<AdMode> {};

TEST_P(UnloadedShows, DoNothing) {
    Start(GetParam());
    // The only load in this test, so banner lines are the only ones that may be heard.
    ads().LoadBanner("b", 540, 150, Listener());
    ads().ShowRewardedVideo("v", Listener());
    ads().ShowInterstitial("i");
    ads().ShowRewardedVideo("b", Listener());  // a banner is no video, loaded or not
    Frames(400);
    EXPECT_FALSE(ads().Showing());
    for (const std::string& line : heard) EXPECT_TRUE(line.starts_with("banner")) << line;
}

INSTANTIATE_TEST_SUITE_P(Modes, UnloadedShows,
                         ::testing::Values(AdMode::Card, AdMode::Test, AdMode::None, AdMode::Fail));

TEST_F(AdHostTest, TheCardIsDrawnOverEverythingOnlyWhileItShows) {
    Start(AdMode::Card);
    MemoryRenderTarget target(Screen::width(), Screen::height());
    ASSERT_TRUE(target.ok());
    auto drawn = [&](int x, int y) {
        // Clearing first and then drawing the top layers alone means a lit pixel can only come
        // from a layer.
        target.Clear();
        TopLayers::DrawAll(target.context());
        return target.At(x, y);
    };
    const Vector2 button = CloseButtonCentre();
    const int bx = static_cast<int>(button.x), by = static_cast<int>(button.y);
    EXPECT_FALSE(drawn(10, 10).r || drawn(bx, by).r) << "nothing before a show";

    ShowLoadedVideo();
    Frames(1);
    const Color32 panel = drawn(10, 10);
    EXPECT_GT(panel.r + panel.g + panel.b, 0) << "the panel fills the screen";
    EXPECT_EQ(drawn(bx, by).r, panel.r) << "no close button during the countdown";
    Wait(AdCard::kVideoSeconds);
    const Rect box =
        AdCard::CloseButton({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    // Beside the cross, which runs through the button's centre.
    EXPECT_GT(drawn(static_cast<int>(box.x + box.width * 0.85f), by).r, 150) << "the close button is light";
    Tap(button);
    EXPECT_EQ(drawn(10, 10).r + drawn(10, 10).g, 0) << "gone with the card";
}

}  // namespace
}  // namespace engine
