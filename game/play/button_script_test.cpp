/*
 * Tests the real button bar inside a running engine, with stage scenes that BuildStage puts
 * together in code. Open loads a stage and runs frames until the manager has its bar; the tests
 * then act through manager calls, queued pointer strokes or invoked clicks, and check texts,
 * active flags, saved prefs and loaded scenes. BuildStage copies budget and inEditor into the
 * manager, so a test must set them before Open. Each stage load replaces the manager and press
 * pointers, while loaded gathers scene names across loads until a test clears it.
 */
#include "game/play/button_script.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "game/play/ball.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/play/failed_over_controller.hpp"
#include "game/play/game_over_controller.hpp"
#include "game/play/stage_hint.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/save/player_data.hpp"
#include "game/scenes/prefabs/buttons.hpp"
#include "game/scenes/prefabs/failed_over_plane.hpp"
#include "game/scenes/prefabs/game_over_plane.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/shell/fade_manager.hpp"
#include "game/shell/game_speed.hpp"
#include "tests/support/next_frame_press.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::Vector2;
using engine::Vector3;

// Stage scenes "1" … "3" with a canvas, the manager and the real bar, and a bare "Home".
class ButtonScriptTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        // Prefs live in the fixture's own folder, so what a test saves does not mix with other
        // saved data.
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
        RegisterButtons();
        RegisterFailedOverPlane();
        runtime.SetBuildList(SceneList());
        for (const char* name : {"1", "2", "3"}) {
            // The builder runs at each load, not at registration, so it sees the budget and
            // inEditor values of that moment.
            runtime.RegisterScene(name, [this](engine::Scene&) { BuildStage(); });
        }
        // Home builds no manager, so manager and press are not renewed when it loads and must not
        // be used after that.
        runtime.RegisterScene("Home", [](engine::Scene&) { GameObject::Create("Canvas"); });
        runtime.AddSceneLoadedListener([this](engine::Scene& scene) { loaded.push_back(scene.name()); });
    }
    // Undoes the two global changes of SetUp, the open prefs and the silenced log, for the tests
    // that follow.
    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::Log::SetStderrEnabled(true);
    }

    void BuildStage() {
        // One line from (-5, 0) to (5, 0); the hint test expects exactly this line in the stage's
        // picture.
        GameObject::Create("StageHint")->AddComponent<StageHint>()->lines = {{{-5, 0}, {5, 0}}};
        GameObject* camera = GameObject::Create("Main Camera");
        // Stroke finds this camera through Camera::main(), which depends on the tag.
        camera->setTag("MainCamera");
        camera->transform().setLocalPosition({0, 0, -10});
        camera->AddComponent<engine::Camera>()->setOrthographicSize(35.0f);
        GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        manager = GameObject::Create("Manager")->AddComponent<Cleaver2DDemoManager>();
        manager->possibleCount = budget;
        manager->inEditor = inEditor;
        // Its action runs inside the next frame, which lets a test press a button while the engine
        // is updating, not between frames.
        press = GameObject::Create("Press")->AddComponent<NextFramePress>();
    }

    void Open(const std::string& stage) {
        engine::SceneManager::LoadScene(stage);
        // This frame carries out the load and so runs BuildStage; before it, manager still holds
        // the previous stage's pointer or null.
        runtime.Frame(engine::kTestFrame);
        // The editor's test play is what wakes the manager there.
        if (inEditor) manager->gameObject().SetActive(true);
        runtime.Frame(engine::kTestFrame);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(manager->buttonScript);
    }

    // The result of Find is used unchecked, so the text must exist and be active.
    engine::Text& Text(const std::string& path) {
        return *GameObject::Find("Canvas/Buttons/" + path)->GetComponent<engine::Text>();
    }

    // A press, one held frame and the release: a gesture the manager takes as a cut.
    void Stroke() {
        // Points are given in world units and converted through the camera, so the stroke does not
        // depend on the screen's size.
        const auto screen = [](Vector3 world) {
            const Vector3 point = engine::Camera::main()->WorldToScreenPoint(world);
            return Vector2{point.x, point.y};
        };
        engine::Input::QueuePointer(InputEvent::Type::PointerDown, screen({-5, 0, 0}));
        runtime.Frame(engine::kTestFrame);
        engine::Input::QueuePointer(InputEvent::Type::PointerMove, screen({5, 0, 0}));
        runtime.Frame(engine::kTestFrame);
        engine::Input::QueuePointer(InputEvent::Type::PointerUp, screen({5, 0, 0}));
        runtime.Frame(engine::kTestFrame);
    }

    ButtonScript& bar() { return *manager->buttonScript; }

    // Invokes the click handler directly, without a pointer event; the path must lead to an active
    // button.
    void Click(const std::string& path) {
        GameObject::Find(path)->GetComponent<engine::Button>()->onClick.Invoke();
    }

    engine::TestFolder folder;
    std::vector<std::string> loaded;
    Cleaver2DDemoManager* manager = nullptr;
    NextFramePress* press = nullptr;
    int budget = 3;
    bool inEditor = false;
};

TEST_F(ButtonScriptTest, ShowsTheCutsLeftAndTheHeartsOwned) {
    PlayerData::SetCoinsAmount(17);
    Open("1");
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(Text("RemainCut").text(), "3");
    EXPECT_EQ(Text("Hearts/Amount").text(), "17");

    // Counting from 3, one used cut leaves 2 and two returned cuts make 4. The purchase then adds
    // one cut for five hearts, giving 5 cuts and 17 - 5 = 12 hearts.
    manager->PlusCount();
    EXPECT_EQ(Text("RemainCut").text(), "2");
    manager->RefreshCutCount(2);
    EXPECT_EQ(Text("RemainCut").text(), "4");

    manager->AddPossibleCount(1, 5);
    EXPECT_EQ(Text("Hearts/Amount").text(), "12");
    EXPECT_EQ(Text("RemainCut").text(), "5");
}

// Uses up the single cut, then makes five refused strokes with time between them for each pulse to
// finish. The fail panel is timed from the first refusal, so a delay restarted by later strokes
// would show up as a late panel.
TEST_F(ButtonScriptTest, EveryRefusedReleasePulsesAndOnlyTheFirstSchedulesTheFailPanel) {
    budget = 1;
    Open("1");
    manager->PlusCount();
    ASSERT_FALSE(manager->isCutEnable);
    engine::Transform& text = Text("RemainCut").transform();

    int pulses = 0;
    std::optional<float> firstRefusal;
    std::optional<float> panelShown;
    for (int release = 0; release < 5; ++release) {
        Stroke();
        // Taken after the stroke's last frame, the one that handles the release.
        if (!firstRefusal) firstRefusal = engine::Time::time();
        bool risen = false;
        for (int frame = 0; frame < 45; ++frame) {
            runtime.Frame(engine::kTestFrame);
            // The pulse peaks at 1.4; the lower threshold allows for frames that fall on either
            // side of the peak.
            risen = risen || text.localScale().y > 1.35f;
            if (manager->failedOver && !panelShown) panelShown = engine::Time::time();
        }
        if (risen) ++pulses;
        EXPECT_NEAR(text.localScale().y, 1.0f, 1e-4f) << "pulse " << release << " settles";
    }

    EXPECT_EQ(pulses, 5);
    EXPECT_TRUE(manager->buttonScript->isOver);
    ASSERT_TRUE(panelShown);
    // Both times are read at frame ends, so a difference of up to two and a half frames is
    // accepted.
    EXPECT_NEAR(*panelShown - *firstRefusal, ButtonScript::kFailDelaySeconds, 2.5f * engine::kTestFrame);
    int panels = 0;
    // Each comparison adds 0 or 1, which counts the objects carrying the panel's name.
    for (GameObject* object : engine::AllGameObjects(true)) panels += object->name() == "FailedOverPlane";
    EXPECT_EQ(panels, 1);

    // With the panel gone, a later refusal still schedules nothing.
    engine::Destroy(manager->failedOver);
    runtime.Frame(engine::kTestFrame);
    Stroke();
    // The wait has to outlast kFailDelaySeconds, or the check below would pass before a panel
    // could appear.
    Frames(240);
    EXPECT_FALSE(manager->failedOver);
}

// The same refused stroke as above, but with inEditor set before the stage is built, so isOver
// stays false and no panel is scheduled.
TEST_F(ButtonScriptTest, InTheEditorARefusedReleaseOnlyPulses) {
    inEditor = true;
    budget = 1;
    Open("1");
    for (const char* hidden : {"Home", "Next", "Hint"}) {
        // Find returns null for an inactive object, so null here means the button is hidden.
        EXPECT_EQ(GameObject::Find(std::string("Canvas/Buttons/") + hidden), nullptr) << hidden;
    }
    manager->PlusCount();
    engine::Transform& text = Text("RemainCut").transform();

    Stroke();
    bool risen = false;
    // The loop runs well past the pulse so that a fail panel would also have time to appear.
    for (int frame = 0; frame < 240; ++frame) {
        runtime.Frame(engine::kTestFrame);
        risen = risen || text.localScale().y > 1.35f;
    }
    EXPECT_TRUE(risen);
    EXPECT_FALSE(manager->buttonScript->isOver);
    EXPECT_FALSE(manager->failedOver);
}

// The number of hints saved before the stage opens, and whether the marker should replace it.
struct HintCase {
    int owned;
    bool infinite;
};

class HintCount : public ButtonScriptTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintCount, ShowsTheNumberUpToTheThresholdAndTheMarkerAboveIt) {
    const HintCase& c = GetParam();
    // Saved before Open because the bar reads the pref in Start.
    engine::PlayerPrefs::SetInt("remainHint", c.owned);
    Open("1");
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(GameObject::Find("Canvas/Buttons/Hint/Infinity") != nullptr, c.infinite);
    GameObject* count = GameObject::Find("Canvas/Buttons/Hint/RemainHint");
    EXPECT_EQ(count != nullptr, !c.infinite);
    // In the marker case the count is hidden and Find gives null, so its text is compared only
    // when it was found.
    if (count) {
        EXPECT_EQ(count->GetComponent<engine::Text>()->text(), std::to_string(c.owned));
    }
}

// 1000 and 1001 sit on either side of the strict comparison with kInfiniteHints.
INSTANTIATE_TEST_SUITE_P(Bar, HintCount,
                         ::testing::Values(HintCase{0, false}, HintCase{1000, false}, HintCase{1001, true}));

// A button's name under the bar, the stage it is pressed in and the scene it should request.
struct ButtonCase {
    const char* button;
    const char* from;
    const char* loads;
};

class ButtonTable : public ButtonScriptTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTable, PressAsksTheManagerToLeave) {
    const ButtonCase& c = GetParam();
    Open(c.from);
    std::optional<std::string> requested;
    press->action = [this, &c, &requested] {
        Cleaver2DDemoManager* target = manager;
        GameObject::Find(std::string("Canvas/Buttons/") + c.button)
            ->GetComponent<engine::Button>()
            ->onClick.Invoke();
        // Read within the same action, right after the click, before the load can replace the
        // manager.
        if (target->sceneRequest()) requested = target->sceneRequest()->scene;
    };
    runtime.Frame(engine::kTestFrame);
    // An empty optional equals no name, so a button that requests nothing fails here.
    EXPECT_EQ(requested, c.loads);
}

INSTANTIATE_TEST_SUITE_P(Bar, ButtonTable,
                         ::testing::Values(ButtonCase{"Retry", "2", "2"}, ButtonCase{"Back", "2", "1"},
                                           ButtonCase{"Home", "2", "Home"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(ButtonScriptTest, TheHintButtonRevealsThePictureOfThisStageOnly) {
    Open("2");
    // A picture of another stage under the same parent stays hidden.
    GameObject* other = GameObject::Create("1", &bar().hintsObject->transform());
    other->SetActive(false);
    engine::Transform* picture = bar().hintsObject->transform().Find("2");
    ASSERT_NE(picture, nullptr);
    GameObject* own = &picture->gameObject();
    // The picture is found through its parent's transform, because GameObject::Find does not
    // return inactive objects.
    EXPECT_FALSE(own->activeSelf());
    ASSERT_NE(own->GetComponent<HintPicture>(), nullptr);
    EXPECT_EQ(own->GetComponent<HintPicture>()->lines, (std::vector<HintLine>{{{-5, 0}, {5, 0}}}));

    // The hint button opens the shop; five hearts buy the look.
    engine::PlayerPrefs::SetInt("CoinsAmount", 5);
    engine::LogCapture log;
    press->action = [this] { Click("Canvas/Buttons/Hint"); };
    runtime.Frame(engine::kTestFrame);
    EXPECT_TRUE(log.Contains("Hint"));
    // Opening the shop must not reveal anything yet; that comes with the purchase.
    EXPECT_FALSE(own->activeSelf());
    EXPECT_TRUE(GameObject::Find("Canvas/Buttons/PopupUIs/HintMenu"));
    press->action = [this] { Click("Canvas/Buttons/PopupUIs/HintMenu/HintForHearts"); };
    runtime.Frame(engine::kTestFrame);

    // Exactly five hearts were owned, so paying for the look leaves none.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CoinsAmount"), 0);
    EXPECT_TRUE(own->activeSelf());
    EXPECT_FALSE(other->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HaveHint2", 0), 1);
}

TEST_F(ButtonScriptTest, TheUpsideDownPassHidesTheHintButton) {
    engine::PlayerPrefs::SetInt("upsideDown", 1);
    Open("2");
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(GameObject::Find("Canvas/Buttons/Hint"), nullptr);
    // Finding the retry shows that the bar itself is there, so the missing hint button is really a
    // hidden one.
    EXPECT_NE(GameObject::Find("Canvas/Buttons/Retry"), nullptr);
}

// The fail panel's retry, pressed twice: one spin of its icon and one reload through the fade.
TEST_F(ButtonScriptTest, TheSpinningRetryTurnsItsIconOnceAndReloadsOnce) {
    // Done before Open; SetUp registers no fade manager, and this test needs a real fade for the
    // retry to run under.
    RegisterFadeManager();
    budget = 1;
    Open("2");
    manager->ShowFailedOver();
    runtime.Frame(engine::kTestFrame);
    ASSERT_TRUE(manager->failedOver);
    GameObject* retry = GameObject::Find("Canvas/FailedOverPlane/Panel/Restart");
    ASSERT_NE(retry, nullptr);
    engine::Transform& icon = *retry->transform().GetChild(0);
    // Slowed on purpose so that the return to 1.0 can be seen below.
    engine::Time::SetTimeScale(0.5f);
    // Drops the name recorded by Open, leaving only the reload to be counted.
    loaded.clear();

    engine::LogCapture log;
    // Both clicks fall in one frame. The first clears isFirst, so the second stops after setting
    // the speed.
    press->action = [this] {
        Click("Canvas/FailedOverPlane/Panel/Restart");
        Click("Canvas/FailedOverPlane/Panel/Restart");
    };
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "normal speed first";
    EXPECT_FALSE(bar().isFirst);

    // The spin runs on under the fade; the bar's own retry meanwhile counts for nothing.
    Frames(20);
    // The angle is not wrapped at 360: more than one full turn has passed, but the 2000 degrees
    // are not reached, so the spin is still running.
    EXPECT_GT(icon.localRotation(), 360.0f);
    EXPECT_LT(icon.localRotation(), ButtonScript::kRetrySpinDegrees);
    bar().Reset();
    EXPECT_TRUE(log.Contains("今Fadingなのでノーカン"));

    // Long enough for the fade and the load; a second reload would add another "2" to the list.
    Frames(120);
    EXPECT_EQ(loaded, std::vector<std::string>{"2"});
}

// The stage just played, whether its flag is already saved, and whether the panel should open.
struct ReviewCase {
    const char* played;
    bool askedBefore;
    bool asks;
};

class ReviewRequest : public ButtonScriptTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewRequest, AsksOnceAfterEachChosenStage) {
    const ReviewCase& c = GetParam();
    const std::string key = std::string("showedPleaseReview") + c.played;
    if (c.askedBefore) engine::PlayerPrefs::SetInt(key, 1);
    Open("2");
    // Set after the load, so the request is judged by this name and not by the open stage "2".
    LevelLockChecker::PreSceneName = c.played;
    int wentOn = 0;

    // BuildStage creates no ReviewManager, so a request that is due falls to the bar's own panel.
    bar().pleaseReview([&wentOn] { ++wentOn; });

    EXPECT_EQ(bar().reviewPanel->activeSelf(), c.asks);
    // The flag ends as 1 if it was saved before or is saved now. For "48" it stays 0, since a
    // stage outside the list is not marked.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(key, 0), c.asks || c.askedBefore ? 1 : 0);
    EXPECT_EQ(wentOn, c.asks ? 0 : 1) << "the way on waits only for a panel the player must answer";
    if (!c.asks) return;
    // Over everything the canvas shows, the clear panel included.
    engine::Transform& canvas = GameObject::Find("Canvas")->transform();
    EXPECT_EQ(bar().reviewPanel->transform().parent(), &canvas);
    EXPECT_EQ(bar().reviewPanel->transform().GetSiblingIndex(), canvas.childCount() - 1);

    Click("Canvas/ReviewPanel/Panel/Later");
    EXPECT_FALSE(bar().reviewPanel->activeSelf());
    EXPECT_EQ(wentOn, 1);
    // The flag is set by now, so the continuation runs at once and the count goes from 1 to 2.
    bar().pleaseReview([&wentOn] { ++wentOn; });
    EXPECT_FALSE(bar().reviewPanel->activeSelf()) << "never twice for one stage";
    EXPECT_EQ(wentOn, 2);
}

// "47" is tried with and without its flag, "48" is a neighbour outside the list, and the empty
// name stands for no stage played.
INSTANTIATE_TEST_SUITE_P(Bar, ReviewRequest,
                         ::testing::Values(ReviewCase{"47", false, true}, ReviewCase{"47", true, false},
                                           ReviewCase{"48", false, false}, ReviewCase{"6", false, true},
                                           ReviewCase{"21", false, true}, ReviewCase{"119", false, true},
                                           ReviewCase{"", false, false}));

TEST_F(ButtonScriptTest, TheSkinButtonWaitsForAMenuAndTheBackKeyClosesAnOpenOne) {
    Open("2");
    runtime.Frame(engine::kTestFrame);
    EXPECT_NE(GameObject::Find("Canvas/Buttons/Skin"), nullptr) << "the bar's skin menu is behind it";
    EXPECT_NE(GameObject::Find("Canvas/Buttons/Share"), nullptr) << "the bar shares the screen";
    // Removing the reference leads SkinMenuOpen into its early return, which must leave
    // MenuShowing false.
    bar().skinMenu = nullptr;
    engine::LogCapture log;
    bar().SkinMenuOpen();
    EXPECT_TRUE(log.Contains("skinMenu がない"));
    EXPECT_FALSE(manager->MenuShowing);
    EXPECT_TRUE(bar().EspCheck_InGame());

    // A plain object is enough as a menu, because the bar only switches it on and off.
    GameObject* menu = GameObject::Create("SkinMenu", &GameObject::Find("Canvas")->transform());
    menu->SetActive(false);
    bar().skinMenu = menu;
    bar().SkinMenuOpen();
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_TRUE(manager->MenuShowing);

    EXPECT_FALSE(bar().EspCheck_InGame()) << "the key only closed the menu";
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FALSE(manager->MenuShowing);
    // With the menu closed, a second press of the key finds nothing to close.
    EXPECT_TRUE(bar().EspCheck_InGame());
}

// --- The centre retry ---

class RetryCenter : public ButtonScriptTest {
protected:
    GameObject& retry() { return *bar().button_retry_center; }

    // Advances the game by the delay, the pop and three spare frames, so the button's scale has
    // settled by the time it returns.
    bool ShowsAfterTheDelay() {
        Wait(ButtonScript::kRetryCenterDelaySeconds + ButtonScript::kRetryCenterPopSeconds +
             3 * engine::kTestFrame);
        return retry().activeSelf();
    }

    // Ball_A rolling into Ball_B: the stage's real clear.
    void Clear() {
        // Balls of radius 1 at x = -3 and 3 leave a gap of 4 units, which A crosses in about 0.4
        // seconds at speed 10. Zero gravity keeps the path straight.
        const auto ball = [](const char* name, float x) {
            GameObject* object = GameObject::Create(name);
            object->transform().setPosition({x, 0, 0});
            object->AddComponent<engine::Rigidbody2D>()->setGravityScale(0);
            object->AddComponent<engine::CircleCollider2D>()->setRadius(1.0f);
            return object;
        };
        GameObject* a = ball("Ball_A", -3.0f);
        a->AddComponent<Ball>();
        ball("Ball_B", 3.0f);
        runtime.Frame(engine::kTestFrame);
        a->GetComponent<engine::Rigidbody2D>()->setVelocity({10, 0});
        // The frame limit turns a missed contact into a failed check instead of an endless loop.
        for (int i = 0; i < 60 && !manager->IsBallBumped; ++i) runtime.Frame(engine::kTestFrame);
        ASSERT_TRUE(manager->IsBallBumped);
    }
};

TEST_F(RetryCenter, OffersItselfOnceTheCutsAreUsedUpAndGoesWhenCutsComeBack) {
    budget = 1;
    Open("2");
    EXPECT_FALSE(retry().activeSelf());
    EXPECT_EQ(retry().transform().parent(), &bar().transform());

    manager->PlusCount();
    // Stops five frames short of the delay to prove that the button does not appear early.
    Wait(ButtonScript::kRetryCenterDelaySeconds - 5 * engine::kTestFrame);
    EXPECT_FALSE(retry().activeSelf()) << "the last cut may still clear the stage";
    EXPECT_TRUE(ShowsAfterTheDelay());
    EXPECT_NEAR(retry().transform().localScale().x, 1.0f, 1e-4f) << "the pop has settled";

    // A positive count hides the button at once, and using that cut up must start a new wait.
    manager->RefreshCutCount(1);
    EXPECT_FALSE(retry().activeSelf()) << "a cut to make again";
    manager->PlusCount();
    EXPECT_TRUE(ShowsAfterTheDelay());

    // A stroke across it aims a cut; a tap on it retries.
    Stroke();
    EXPECT_FALSE(manager->sceneRequest());
    // Press and release land on the same point, which makes this a tap and not a cut.
    const Vector2 middle{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
    engine::Input::QueuePointer(InputEvent::Type::PointerDown, middle);
    runtime.Frame(engine::kTestFrame);
    engine::Input::QueuePointer(InputEvent::Type::PointerUp, middle);
    // Cleared before the frame that handles the release, so only the reload it causes is recorded.
    loaded.clear();
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(loaded, std::vector<std::string>{"2"});
}

TEST_F(RetryCenter, TheClearHidesItForGood) {
    // In the second pass the wait started by PlusCount is still pending when the balls meet; it
    // must find IsBallBumped set and give up.
    for (const bool shownFirst : {true, false}) {
        SCOPED_TRACE(shownFirst ? "cleared with the retry showing" : "cleared before it showed");
        budget = 1;
        Open("2");
        manager->PlusCount();
        if (shownFirst) {
            ASSERT_TRUE(ShowsAfterTheDelay());
        }
        Clear();
        EXPECT_FALSE(retry().activeSelf());
        EXPECT_FALSE(ShowsAfterTheDelay());
    }
}

// --- Hearts ---

TEST_F(ButtonScriptTest, TheHeartsOnTheBarFollowWhatTheClearPanelPays) {
    RegisterGameOverPlane();
    PlayerData::SetCoinsAmount(4);
    // Saved before the stage opens. The panel then pays two hearts, from 4 to 6, and the completed
    // video pays two more, making 8.
    engine::PlayerPrefs::SetInt("CurStarLevel2", 2);
    Open("2");
    ASSERT_EQ(Text("Hearts/Amount").text(), "4");

    GameObject* panel =
        engine::Resources::Instantiate("Prefabs/GameOverPlane", &GameObject::Find("Canvas")->transform());
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(Text("Hearts/Amount").text(), "6");

    panel->GetComponent<GameOverController>()->AdVideoCompleted();
    EXPECT_EQ(Text("Hearts/Amount").text(), "8") << "the doubled reward";
}

TEST_F(ButtonScriptTest, TheHeartsOnTheBarFollowWhatTheSkipTakes) {
    PlayerData::SetCoinsAmount(7);
    LevelLockChecker::PreSceneName = "2";
    Open("2");
    manager->ShowFailedOver();
    runtime.Frame(engine::kTestFrame);
    ASSERT_TRUE(manager->failedOver);

    std::string shown;
    press->action = [this, &shown] {
        manager->failedOver->GetComponent<FailedOverController>()->ConsumeHeartSkip();
        // Read inside the action because the same frame goes on to load stage "3" with a new bar.
        // The skip costs five hearts, so 7 becomes 2.
        shown = Text("Hearts/Amount").text();
    };
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(shown, "2");
    EXPECT_EQ(loaded.back(), "3");
}

}  // namespace
}  // namespace game
