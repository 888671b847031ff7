/*
 * Drives the manager's navigation calls from inside a running frame and checks which load each one
 * asks for, which scene comes up and what is stored. BuildStage puts a new manager and a
 * NextFramePress into a stage, Open loads a stage and forgets that load, and InOneFrame hands a
 * call to the press object, runs one frame and keeps a copy of the request. The tables feed one
 * operation per row through Perform, while the single tests chain several calls in one frame.
 * Preferences that steer a case go in before Open and IsBallBumped after it, because loading a
 * stage builds another manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/shell/fade_manager.hpp"
#include "game/shell/game_speed.hpp"
#include "game/shell/se_manager.hpp"
#include "game/shell/sound_prefabs.hpp"
#include "tests/support/next_frame_press.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {

// GoogleTest finds this by argument-dependent lookup, which searches game, the namespace around
// SceneRequest, but not the unnamed namespace below. Moved down there, it would be passed over and
// a failed comparison would print raw bytes.
static void PrintTo(const Cleaver2DDemoManager::SceneRequest& r, std::ostream* os) {
    *os << '"' << r.scene << "\" kind " << static_cast<int>(r.kind) << " fade " << r.fadeSeconds;
}

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using Kind = Cleaver2DDemoManager::SceneRequest::Kind;
using Request = Cleaver2DDemoManager::SceneRequest;
using Keys = std::vector<std::pair<std::string, int>>;

// The game's scene list with tiny stage scenes "1" … "8" and "Cleared_Editor" (the last position),
// and plain "Start" and "Home".
class NavigationTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        // Copied afresh for each test, so TearDown has to put back only LastLevel after a test has
        // lowered it.
        LevelLockChecker::BuiltLevels = LevelLockChecker::LastLevel;
        // A fatal failure in SetUp also keeps the test body from running, so no test goes on
        // without its preferences.
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
        runtime.SetBuildList(SceneList());
        // The build list names more stages than these. "9" is listed but has no builder, which is
        // what the failed-load tests rely on.
        for (const char* name : {"1", "2", "3", "4", "5", "6", "7", "8", "Cleared_Editor"}) {
            runtime.RegisterScene(name, [this](engine::Scene& scene) { BuildStage(scene); });
        }
        // These scenes have no manager. Once one of them is loaded, the manager field still holds
        // the address from the last stage, so tests look at requested and loaded afterwards, not
        // at manager.
        for (const char* name : {"Start", "Home"}) {
            runtime.RegisterScene(name, [](engine::Scene&) { GameObject::Create("Canvas"); });
        }
        runtime.AddSceneLoadedListener([this](engine::Scene& scene) { loaded.push_back(scene.name()); });
    }
    void TearDown() override {
        LevelLockChecker::LastLevel = 120;
        PlayerPrefs::Close();
        engine::Log::SetStderrEnabled(true);
    }

    // Runs at each load of a registered stage, a retry included, so manager and press are replaced
    // whenever a stage comes up.
    void BuildStage(engine::Scene& scene) {
        GameObject* camera = GameObject::Create("Main Camera");
        camera->setTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        manager = GameObject::Create("Manager")->AddComponent<Cleaver2DDemoManager>();
        press = GameObject::Create("Press")->AddComponent<NextFramePress>();
        // The stage's ball names the stage being played.
        LevelLockChecker::PreSceneName = scene.name();
    }

    // Loads outside a frame, so the old scene is gone when LoadScene returns. The list is cleared
    // last, which leaves in loaded only what the test's own action brings about.
    void Open(const std::string& stage) {
        engine::SceneManager::LoadScene(stage);
        runtime.Frame(engine::kTestFrame);
        loaded.clear();
    }

    // Runs the action in one frame and keeps what the manager had asked for by the frame's end.
    void InOneFrame(std::function<void(Cleaver2DDemoManager&)> action) {
        // The frame may load another stage, and BuildStage then overwrites manager. The copy keeps
        // the action on the manager that was there when the test asked.
        Cleaver2DDemoManager* target = manager;
        press->action = [this, target, action] {
            action(*target);
            // Copied inside the action, while the manager that took the request still exists. A
            // refused call and a load that failed at once both leave nullopt here.
            requested = target->sceneRequest();
        };
        runtime.Frame(engine::kTestFrame);
    }

    // A missing key reads as 0, so an expected 0 in a table stands for "never written" as well as
    // for a stored 0.
    static int Stored(const std::string& key) { return PlayerPrefs::GetInt(key, 0); }

    engine::TestFolder folder;
    Cleaver2DDemoManager* manager = nullptr;
    NextFramePress* press = nullptr;
    std::vector<std::string> loaded;
    std::optional<Request> requested;
};

enum class Op { Next, Next2, Back, Reset, Home, HomeBumped, HomeNotBumped };

// HomeBumped and HomeNotBumped go through the overload that first overwrites IsBallBumped with its
// argument, whereas Home only reads the flag.
void Perform(Cleaver2DDemoManager& manager, Op op) {
    switch (op) {
        case Op::Next:
            manager.NextScene();
            break;
        case Op::Next2:
            manager.NextScene2();
            break;
        case Op::Back:
            manager.BackScene();
            break;
        case Op::Reset:
            manager.ResetScene();
            break;
        case Op::Home:
            manager.HomeScene();
            break;
        case Op::HomeBumped:
            manager.HomeScene(true);
            break;
        case Op::HomeNotBumped:
            manager.HomeScene(false);
            break;
    }
}

// One row of the navigation table: the stage to start from, one operation, and what must have been
// loaded, stored and logged one frame later.
struct NavCase {
    // Becomes part of the test's name, so it may hold only letters and digits and must be unique
    // in the table.
    const char* name;
    const char* from;
    Op op;
    bool cleared = false;
    // The finger is still aiming: the action switches to aiming speed just before the operation.
    bool held = false;
    Keys storedBefore = {};
    // Empty: the stage stays.
    std::optional<Request> loads = std::nullopt;
    // Only the listed keys are checked; a change to another key goes unnoticed.
    Keys storedAfter = {};
    const char* logLine = nullptr;
};

void PrintTo(const NavCase& c, std::ostream* os) {
    *os << c.name;
}

class NavigationTable : public NavigationTest, public ::testing::WithParamInterface<NavCase> {};

TEST_P(NavigationTable, LoadsWritesAndFades) {
    const NavCase& c = GetParam();
    // Speeds are checked at a scale other than 1, where the normal speed cannot be mistaken for 1.
    GameSpeed::SpeedScale = 2;
    // Applies the new scale to the clock. ResetScene compares the time scale with SpeedScale, so
    // without this call an ordinary retry would look like one made while aiming and skip the fade.
    GameSpeed::SetNormalSpeed();
    for (const auto& [key, value] : c.storedBefore) PlayerPrefs::SetInt(key, value);
    Open(c.from);
    // Set only now because the manager that Open built starts with the flag false.
    manager->IsBallBumped = c.cleared;
    engine::LogCapture log;

    InOneFrame([&c](Cleaver2DDemoManager& m) {
        if (c.held) GameSpeed::SetAimingSpeed();
        Perform(m, c.op);
    });

    // Compares scene, kind and fade seconds together. The kind says which way was asked for, not
    // how the load ran: with no FadeManager in the scene, LoadThroughFade keeps Kind::Fade in the
    // request but loads at once, so the scene is already up after this one frame.
    EXPECT_EQ(requested, c.loads);
    if (c.loads) {
        EXPECT_EQ(loaded, std::vector<std::string>{c.loads->scene});
    } else {
        EXPECT_TRUE(loaded.empty());
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), c.from);
    }
    for (const auto& [key, value] : c.storedAfter) EXPECT_EQ(Stored(key), value) << key;
    if (c.logLine) {
        EXPECT_TRUE(log.Contains(c.logLine));
    }
    // The next scene must not inherit the slowed clock, so both the time scale and the physics
    // step are back at their values for SpeedScale 2.
    if (c.held && c.loads) {
        EXPECT_EQ(engine::Time::timeScale(), 2.0f);
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.04f);
    }
}

const Request kHome{"Home", Kind::Transition};

// Stage "1" sits at list position 3. Back from "2" therefore computes 4 - 1 = 3 and loads "1",
// while Back from "1" meets kNoBackSceneIndex and only logs. In the status keys 1 is unlocked and
// 2 is cleared; a skip writes 1 unless it finds 2, and only under the key of the pass being
// played. The closing rows repeat the operations with the clear flag set and expect no load.
INSTANTIATE_TEST_SUITE_P(
    Navigation, NavigationTable,
    ::testing::Values(
        NavCase{.name = "NextGoesOnByListPositionThroughTheFade",
                .from = "5",
                .op = Op::Next,
                .loads = Request{"6", Kind::Fade, 0.5f}},
        NavCase{.name = "NextFromTheLastPositionWrapsToTheFirst",
                .from = "Cleared_Editor",
                .op = Op::Next,
                .loads = Request{"Start", Kind::Fade, 0.5f}},
        NavCase{
            .name = "SkipUnlocksTheNextStageOnly",
            .from = "7",
            .op = Op::Next2,
            .storedBefore = {{"status7", 1}},
            .loads = Request{"8", Kind::Transition},
            .storedAfter = {{"status8", 1}, {"camPosiData", 1}, {"status7", 1}, {"status8_UpsideDown", 0}}},
        NavCase{.name = "SkipKeepsAClearedNextStageCleared",
                .from = "7",
                .op = Op::Next2,
                .storedBefore = {{"status8", 2}},
                .loads = Request{"8", Kind::Transition},
                .storedAfter = {{"status8", 2}, {"camPosiData", 1}}},
        NavCase{.name = "SkipInTheUpsideDownPassKeepsItsClearedStage",
                .from = "7",
                .op = Op::Next2,
                .storedBefore = {{"upsideDown", 1}, {"status8_UpsideDown", 2}},
                .loads = Request{"8", Kind::Transition},
                .storedAfter = {{"status8_UpsideDown", 2}, {"status8", 0}, {"camPosiData", 1}}},
        NavCase{.name = "SkipInTheUpsideDownPassUnlocksThere",
                .from = "7",
                .op = Op::Next2,
                .storedBefore = {{"upsideDown", 1}},
                .loads = Request{"8", Kind::Transition},
                .storedAfter = {{"status8_UpsideDown", 1}, {"status8", 0}}},
        NavCase{.name = "BackGoesToThePreviousPositionAtOnce",
                .from = "2",
                .op = Op::Back,
                .loads = Request{"1", Kind::AtOnce}},
        NavCase{.name = "BackFromPositionThreeIsRefused",
                .from = "1",
                .op = Op::Back,
                .logLine = "このシーンでは戻れない"},
        NavCase{.name = "RetryReloadsThroughTheFade",
                .from = "4",
                .op = Op::Reset,
                .loads = Request{"4", Kind::Fade, 0.5f}},
        NavCase{.name = "RetryWithTheFingerHeldReloadsAtOnceAtNormalSpeed",
                .from = "4",
                .op = Op::Reset,
                .held = true,
                .loads = Request{"4", Kind::AtOnce}},
        NavCase{.name = "HomeThroughTheTransition", .from = "3", .op = Op::Home, .loads = kHome},
        NavCase{.name = "HomeWithTheFingerHeldRestoresNormalSpeed",
                .from = "3",
                .op = Op::Home,
                .held = true,
                .loads = kHome},
        NavCase{.name = "HomeNotBumpedLeaves", .from = "3", .op = Op::HomeNotBumped, .loads = kHome},
        NavCase{.name = "HomeBumpedStays", .from = "3", .op = Op::HomeBumped},
        NavCase{.name = "NextAfterTheClearDoesNothing", .from = "5", .op = Op::Next, .cleared = true},
        NavCase{.name = "SkipAfterTheClearWritesNothing",
                .from = "7",
                .op = Op::Next2,
                .cleared = true,
                .storedAfter = {{"status8", 0}, {"camPosiData", 0}}},
        NavCase{.name = "BackAfterTheClearDoesNothing", .from = "2", .op = Op::Back, .cleared = true},
        NavCase{.name = "RetryAfterTheClearDoesNothing", .from = "4", .op = Op::Reset, .cleared = true},
        NavCase{.name = "HomeAfterTheClearDoesNothing", .from = "3", .op = Op::Home, .cleared = true}),
    [](const auto& info) { return std::string(info.param.name); });

// A load asked for inside a frame leaves the manager alive until the calls are through, so the
// later ones meet LoadPending and return. Without that check the last request would win, or
// several scenes would load.
TEST_F(NavigationTest, TwoRequestsInOneFrameLoadTheFirstOnce) {
    Open("7");

    InOneFrame([](Cleaver2DDemoManager& m) {
        m.NextScene2();
        m.BackScene();
        m.HomeScene();
        m.NextScene();
        m.NextScene2();
    });

    EXPECT_EQ(requested, (Request{"8", Kind::Transition}));
    EXPECT_EQ(loaded, std::vector<std::string>{"8"});
}

// NextScene_Direct has to test LoadPending before SkipOneUnlock. In the other order the refused
// skip would still open stage 8, and its false result would tell the shop that nothing happened.
TEST_F(NavigationTest, ASkipRefusedBehindAPendingRetryUnlocksNothing) {
    Open("7");

    InOneFrame([](Cleaver2DDemoManager& m) {
        m.ResetScene();
        EXPECT_FALSE(m.NextScene2());
    });

    // The one load is the retry of stage 7 itself.
    EXPECT_EQ(loaded, std::vector<std::string>{"7"});
    EXPECT_EQ(Stored("status8"), 0);
    EXPECT_EQ(Stored("camPosiData"), 0);
}

TEST_F(NavigationTest, ASkipFromTheLastStageGoesHome) {
    // Lowered before Open and restored by TearDown. The next scene's name comes from
    // LevelLockChecker, not from the list position, which is why a skip can end at "Home" while
    // NextScene would go on to "8".
    LevelLockChecker::LastLevel = 7;
    Open("7");

    InOneFrame([](Cleaver2DDemoManager& m) { EXPECT_TRUE(m.NextScene2()); });

    EXPECT_EQ(loaded, std::vector<std::string>{"Home"});
}

// Stage 8 is the last stage built here, while the scene list's next position names stage 9; the
// white fade is the real one. After the bar's next has failed, the bar's other ways out still work.
class NavigationPastTheLastBuiltStage : public NavigationTest,
                                        public ::testing::WithParamInterface<std::pair<Op, Request>> {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        // Registered before Open so that the stage finds a FadeManager; the base SetUp must have
        // prepared the runtime first.
        RegisterFadeManager();
    }
    void TearDown() override {
        // Takes the registered prefab away again, so that later tests get stages without a fade.
        engine::Resources::Clear();
        NavigationTest::TearDown();
    }
};

TEST_P(NavigationPastTheLastBuiltStage, AFailedNextLeavesTheOtherRequestsFree) {
    const auto& [op, expected] = GetParam();
    Open("8");
    // Without a fade, LoadThroughFade would take its fallback for a missing helper, and the test
    // would no longer reach the check for an unregistered scene.
    ASSERT_NE(FadeManager::Instance(), nullptr);
    engine::LogCapture log;

    InOneFrame([](Cleaver2DDemoManager& m) { m.NextScene(); });

    // LoadFailed has already reset the request within the same call. Had the fade been started
    // instead, the request for "9" would still be pending here.
    EXPECT_EQ(requested, std::nullopt);
    EXPECT_TRUE(log.Contains("scene \"9\" does not exist"));
    EXPECT_TRUE(log.Contains("scene \"9\" did not load; the stage stays and takes the next request"));
    // Longer than a fade out and back in would have taken.
    Frames(90);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "8");

    InOneFrame([op](Cleaver2DDemoManager& m) { Perform(m, op); });

    // Only the request is compared, not loaded: with the real fade the retry's scene does not come
    // up within this frame.
    EXPECT_EQ(requested, expected);
}

INSTANTIATE_TEST_SUITE_P(Navigation, NavigationPastTheLastBuiltStage,
                         ::testing::Values(std::pair{Op::Reset, Request{"8", Kind::Fade, 0.5f}},
                                           std::pair{Op::Home, kHome}),
                         [](const auto& info) { return info.param.first == Op::Reset ? "Retry" : "Home"; });

// One row of the sound table. The cutter is always playing when the operation starts.
struct SoundCase {
    const char* name;
    const char* from;
    Op op;
    bool cleared;
    // Covers both effects at once: true means the button plays and the cutter has stopped, false
    // means the button is silent and the cutter goes on.
    bool sounds;
};

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

// With the real sound-effect player, its cutter sounding as it does while the finger aims.
class NavigationSounds : public NavigationTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(NavigationSounds, ARequestStopsTheCutterAndSoundsTheButtonUnlessTheStageIsCleared) {
    const SoundCase& c = GetParam();
    ASSERT_TRUE(engine::AudioSystem::Open());
    SetSoundsFolder(testing::TempDir() + "no-sounds-here");
    RegisterSoundPrefabs();
    Open(c.from);
    SEManager* effects = SEManager::Instance.get();
    ASSERT_NE(effects, nullptr);
    // 22050 samples a second for 30 seconds, in one channel. The clip far outlasts the test, so an
    // effect that is not playing was stopped or never started, not finished.
    const std::vector<int16_t> samples(22050 * 30, 2000);
    for (engine::AudioSource* source : {effects->Cutter.get(), effects->Button.get()}) {
        source->setClip(engine::AudioClip::FromSamples(samples, 22050, 1, source->gameObject().name()));
    }
    effects->Cutter->Play();
    manager->IsBallBumped = c.cleared;

    InOneFrame([&c](Cleaver2DDemoManager& m) { Perform(m, c.op); });

    // Most rows have left the stage by now, so this relies on the sound-effect player outliving
    // the scene it was found in.
    EXPECT_EQ(effects->Cutter->isPlaying(), !c.sounds);
    EXPECT_EQ(effects->Button->isPlaying(), c.sounds);
}

// RefusedBack sounds although nothing loads, because NavigationSound comes before the position
// check. HomeBumped is silent because HomeScene(true) sets the clear flag and never reaches
// OnHomeScene.
INSTANTIATE_TEST_SUITE_P(Navigation, NavigationSounds,
                         ::testing::Values(SoundCase{"Next", "5", Op::Next, false, true},
                                           SoundCase{"Skip", "7", Op::Next2, false, true},
                                           SoundCase{"Back", "2", Op::Back, false, true},
                                           SoundCase{"RefusedBack", "1", Op::Back, false, true},
                                           SoundCase{"Retry", "4", Op::Reset, false, true},
                                           SoundCase{"Home", "3", Op::Home, false, true},
                                           SoundCase{"HomeNotBumped", "3", Op::HomeNotBumped, false, true},
                                           SoundCase{"HomeBumped", "3", Op::HomeBumped, false, false},
                                           SoundCase{"NextAfterTheClear", "5", Op::Next, true, false},
                                           SoundCase{"SkipAfterTheClear", "7", Op::Next2, true, false},
                                           SoundCase{"BackAfterTheClear", "2", Op::Back, true, false},
                                           SoundCase{"RetryAfterTheClear", "4", Op::Reset, true, false},
                                           SoundCase{"HomeAfterTheClear", "3", Op::Home, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
