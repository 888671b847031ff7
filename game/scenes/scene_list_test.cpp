// What the game's content sets up beside its scenes, seen on the real stages: the back key's way
// through a stage's panels, the sorting layers, the sounds of a clear, the iris after a skip and
// the buttons' answers to the pointer.
#include "game/scenes/scene_list.hpp"
#include "game/scenes/content_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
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
#include "engine/input/input.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sorting_layer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/button.hpp"
#include "game/editor/stage_file.hpp"
#include "game/play/button_script.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/play/hole_view.hpp"
#include "game/progress/stage_rect.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/save/pref_keys.hpp"
#include "game/scenes/stage_scene.hpp"
#include "game/shell/back_key_routing.hpp"
#include "game/shell/main_sound_script.hpp"
#include "game/shell/pointer_enter_script.hpp"
#include "game/shell/pointer_enter_script_with_back.hpp"
#include "game/shell/se_manager.hpp"
#include "game/shell/sorting_layer2.hpp"
#include "game/shell/sound_prefabs.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;

// Gives each test a runtime with the full content registered and preferences in a folder of its
// own, so stored progress does not pass from one test to the next.
class ContentTest : public engine::RuntimeTest {
protected:
    // The order matters: RegisterContent applies the stored language, so the preferences are open
    // and the content root is set by then. A failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
        engine::Resources::SetContentRoot(ContentFolder());
        RegisterContent(runtime);
    }
    // Logging to stderr is switched for the whole process, so it has to be turned on again for the
    // tests that follow.
    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::Log::SetStderrEnabled(true);
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    // As a member it outlives TearDown, so the preferences are closed before the folder goes.
    engine::TestFolder folder;
};

// Opens two panels at once and presses back three times. A press may close one panel at most, and
// the scene may change only when none is left.
TEST_F(ContentTest, TheBackKeyInAStageClosesTheBarsMenuThenItsReviewPanelThenLeaves) {
    ASSERT_TRUE(runtime.LoadScene("1"));
    Frames(3);
    Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->buttonScript);
    ButtonScript& bar = *manager->buttonScript;
    // The test supplies a plain object as the skin menu, hidden at first so that SkinMenuOpen has
    // something to show.
    GameObject* menu = GameObject::Create("SkinMenu", &GameObject::Find("Canvas")->transform());
    menu->SetActive(false);
    bar.skinMenu = menu;
    bar.SkinMenuOpen();
    LevelLockChecker::PreSceneName = "6";
    int wentOn = 0;
    // The callback is what the player would go on to after the review panel. Counting its calls
    // shows whether closing the panel by the back key triggers it.
    bar.pleaseReview([&wentOn] { ++wentOn; });
    ASSERT_TRUE(bar.reviewPanel->activeSelf());

    BackKeyRouting::Route(ActiveScene());
    // The checks wait sixty frames so that a press which also closed the second panel, or started
    // to leave the scene, would show by then.
    Frames(60);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FALSE(manager->MenuShowing) << "cutting works again";
    EXPECT_TRUE(bar.reviewPanel->activeSelf()) << "one panel a press";
    EXPECT_EQ(ActiveScene(), "1");

    BackKeyRouting::Route(ActiveScene());
    Frames(60);
    EXPECT_FALSE(bar.reviewPanel->activeSelf());
    EXPECT_EQ(wentOn, 0) << "the player stays where the panel found them";
    EXPECT_EQ(ActiveScene(), "1");

    // With both panels closed, this press leaves the stage; the longer wait covers the change of
    // scene.
    BackKeyRouting::Route(ActiveScene());
    Frames(90);
    EXPECT_EQ(ActiveScene(), "Home");
    // The handler is called directly in the home scene, where it must cope with having no hint
    // manager and no bar.
    EXPECT_TRUE(BackKeyRouting::handlers->closeStagePanel()) << "no stage, no bar: nothing to close";
}

TEST_F(ContentTest, TheDefaultDrawingOrderIsALayerAboveTheStage) {
    // Opened before the component is added, so a complaint about the layer's name while it is
    // being applied is caught.
    engine::LogCapture log;
    GameObject* sign = GameObject::Create("Sign");
    auto* renderer = sign->AddComponent<engine::SpriteRenderer>();
    sign->AddComponent<SortingLayer2>();

    EXPECT_EQ(renderer->sortingLayerName(), "Forward");
    // Comparing the ids proves the order as well as the name: "Forward" has to rank above
    // "Default", as it is listed in RegisterContent.
    EXPECT_GT(renderer->sortingLayerID(), engine::SortingLayer::NameToID("Default"));
    EXPECT_FALSE(log.Contains("Unknown sorting layer"));
}

// Stage 1's stored solution, played frame by frame as the stage checker plays it. The real
// players of music and effects play, each sound given a clip long enough to be heard playing
// until the end; the first frame each effect is heard is its entry in the log.
TEST_F(ContentTest, StageOnesSolutionClearsToTheMergeTheClearTheStarsAndTheClearTrack) {
    ASSERT_TRUE(engine::AudioSystem::Open());
    // Points the sounds at a folder that is not expected to exist, so the clips heard are those
    // made below and the test needs no audio files.
    SetSoundsFolder(testing::TempDir() + "no-sounds-here");
    const std::vector<StageSolutionCut> solution = ReadStageFile(StageFolder() + "/1.json").solution;
    ASSERT_FALSE(solution.empty());
    ASSERT_TRUE(runtime.LoadScene("1"));
    Frames(1);
    SEManager* effects = SEManager::Instance.get();
    MainSoundScript* music = MainSoundScript::Instance();
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(music, nullptr);
    // Thirty seconds of mono sound at 22050 samples a second. At sixty frames a second the loop's
    // 900 frames last fifteen seconds, so a clip does not run out before the checks.
    const std::vector<int16_t> samples(22050 * 30, 2000);
    auto audible = [&](const std::string& name) {
        return engine::AudioClip::FromSamples(samples, 22050, 1, name);
    };
    // The effects are told apart by the names of their objects, which are also the keys of
    // firstHeard.
    for (const auto& source : effects->AS) source->setClip(audible(source->gameObject().name()));
    for (int track = 0; track < static_cast<int>(music->BGMS.size()); ++track) {
        music->BGMS[static_cast<size_t>(track)] = audible("music_" + std::to_string(track));
    }
    // The ball's rolling must not carry on into the clear.
    effects->Roll->Play();

    std::map<std::string, int> firstHeard;
    std::optional<int> panelShown;
    using Type = engine::InputEvent::Type;
    // The loop goes on for 90 frames after the panel appears, because the stars' sound comes later
    // than the panel. A panel first seen at frame 300 ends it at 390; without a panel it gives up
    // at 900.
    while (engine::Time::frameCount() < 900 &&
           (!panelShown || engine::Time::frameCount() < *panelShown + 90)) {
        // Input is queued for the frame about to run, which is one above the count.
        const int frame = engine::Time::frameCount() + 1;
        for (const StageSolutionCut& cut : solution) {
            if (frame < cut.press || frame > cut.release) continue;
            engine::Vector2 at = cut.to;
            // Take a cut with press 50 and release 65: frame 50 sends PointerDown at from, frames
            // 51 to 64 send PointerMove, and frame 65 sends PointerUp at to.
            Type type = frame == cut.press ? Type::PointerDown : Type::PointerMove;
            if (frame == cut.press) at = cut.from;
            if (frame == cut.release) type = Type::PointerUp;
            if (frame > cut.press && frame < cut.release) {
                // In that example t is 1/14 at frame 51 and 1 at frame 64, so the pointer has
                // arrived one frame before it lifts. With release just one frame after press no
                // frame lies between them, so the zero divisor is never used.
                const float t =
                    static_cast<float>(frame - cut.press) / static_cast<float>(cut.release - 1 - cut.press);
                at = cut.from + (cut.to - cut.from) * t;
            }
            // Solutions are stored in world units while the pointer works in screen units, so the
            // point is converted with the camera as it stands before this frame.
            const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint({at.x, at.y, 0.0f});
            engine::Input::QueuePointer(type, {screen.x, screen.y});
        }
        Frames(1);
        // Sampled after each frame; try_emplace leaves an existing entry alone, so the map keeps
        // the first frame of each sound.
        for (const auto& source : effects->AS) {
            if (source->isPlaying())
                firstHeard.try_emplace(source->gameObject().name(), engine::Time::frameCount());
        }
        if (!panelShown && GameObject::Find("GameOverPlane")) panelShown = engine::Time::frameCount();
    }

    ASSERT_TRUE(panelShown) << "stage 1 did not clear";
    ASSERT_TRUE(firstHeard.count("Pon_Delete")) << "the merge";
    ASSERT_TRUE(firstHeard.count("Cleared")) << "the clear effect's start";
    ASSERT_TRUE(firstHeard.count("starLevelFinish")) << "the earned stars";
    // The merge and the clear effect may start in the same frame, so equality is allowed here. The
    // panel must come strictly later, and the stars later still.
    EXPECT_LE(firstHeard["Pon_Delete"], firstHeard["Cleared"]);
    EXPECT_LT(firstHeard["Cleared"], *panelShown);
    EXPECT_GT(firstHeard["starLevelFinish"], *panelShown);
    EXPECT_FALSE(firstHeard.count("starLevelFail")) << "three stars, none missed";
    EXPECT_FALSE(effects->Roll->isPlaying());
    // Compares with the clip put into BGMS above, so it proves which track was chosen and not
    // merely that music is playing.
    EXPECT_EQ(music->AS->clip(), music->BGMS.at(3));
    EXPECT_TRUE(music->AS->isPlaying());
}

// A skip marks the stage it reaches; that stage spends the mark, so the one after it opens its
// iris from closed again.
TEST_F(ContentTest, AfterASkipOnlyTheStageReachedOpensWithItsIrisOpen) {
    // The iris opening is read from the view's local z, where 1 is fully open; -1 reports that the
    // scene has no view.
    auto iris = [] {
        HoleView* view = engine::FindObjectOfType<HoleView>();
        return view ? view->transform().localPosition().z : -1.0f;
    };
    ASSERT_TRUE(runtime.LoadScene("7"));
    Frames(90);
    Cleaver2DDemoManager::Instance->NextScene_Direct();
    // The mark is stored at the moment of the skip, before the scene changes, so the next stage
    // can find it when it is built.
    EXPECT_EQ(ReadPref(pref_keys::kCamPosiData), 1);
    // Stepping one frame at a time stops at the change itself, which matters because the iris must
    // be seen before it has had time to open. The 300 frames keep a failed change from looping
    // forever.
    for (int i = 0; i < 300 && ActiveScene() != "8"; ++i) Frames(1);
    ASSERT_EQ(ActiveScene(), "8");
    EXPECT_FLOAT_EQ(iris(), 1.0f) << "open at once";
    Frames(1);
    // One frame in stage 8 is enough to spend the mark, so it cannot reach stage 9.
    EXPECT_EQ(ReadPref(pref_keys::kCamPosiData), 0);
    EXPECT_EQ(engine::Camera::main()->transform().position(), engine::Vector3(0, 0, -10))
        << "the stage's one view";

    Frames(90);
    // The ordinary way on, in contrast to NextScene_Direct above, must lead to the usual opening.
    Cleaver2DDemoManager::Instance->NextScene();
    for (int i = 0; i < 300 && ActiveScene() != "9"; ++i) Frames(1);
    ASSERT_EQ(ActiveScene(), "9");
    Frames(1);
    EXPECT_LT(iris(), 0.5f) << "opening from closed";
    // By now the opening has ended, which shows that the low value above was a movement and not an
    // iris stuck closed.
    Frames(120);
    EXPECT_FLOAT_EQ(iris(), 1.0f);
}

// The buttons of the loaded scenes, shown or not, that do not swell under the pointer, and those
// that settle back by themselves.
struct Feedback {
    // Holds names rather than a count, so a failed comparison prints which buttons lack the
    // script.
    std::vector<std::string> without;
    std::vector<std::string> swelling;
    // Kept as objects because the test looks at their components. The pointers are good only while
    // the scene they came from is loaded.
    std::vector<GameObject*> settling;

    // True when at least one button has the name; several buttons may share it.
    bool Swells(const std::string& name) const {
        return std::find(swelling.begin(), swelling.end(), name) != swelling.end();
    }
};

// Sorts each button into exactly one list. The settling script is looked for first, so a button
// that carried both scripts would count as settling.
Feedback ButtonFeedback() {
    Feedback feedback;
    // The argument includes inactive objects; without it, buttons in hidden panels would escape
    // the check.
    for (GameObject* object : engine::AllGameObjects(true)) {
        if (!object->GetComponent<engine::Button>()) continue;
        if (object->GetComponent<PointerEnterScriptWithBack>()) {
            feedback.settling.push_back(object);
        } else if (object->GetComponent<PointerEnterScript>()) {
            feedback.swelling.push_back(object->name());
        } else {
            feedback.without.push_back(object->name());
        }
    }
    return feedback;
}

TEST_F(ContentTest, EveryButtonSwellsUnderThePointerAndTheGridsTilesSettleByThemselves) {
    ASSERT_TRUE(runtime.LoadScene("1"));
    Frames(3);
    engine::Transform& canvas = GameObject::Find("Canvas")->transform();
    // These two panels are instantiated from their prefabs here so that their buttons are there to
    // be inspected without playing to a clear or a failure.
    for (const char* panel : {"Prefabs/GameOverPlane", "Prefabs/FailedOverPlane"}) {
        ASSERT_NE(engine::Resources::Instantiate(panel, &canvas), nullptr) << panel;
    }
    Frames(1);
    Feedback stage = ButtonFeedback();
    EXPECT_EQ(stage.without, std::vector<std::string>{});
    EXPECT_TRUE(stage.settling.empty());
    // The bar, its centre retry and review panel, the clear panel and the fail panel.
    for (const char* name : {"Back", "Restart", "Rate", "Replay", "AdSkip"})
        EXPECT_TRUE(stage.Swells(name)) << name;

    ASSERT_TRUE(runtime.LoadScene("Home"));
    Frames(3);
    Feedback home = ButtonFeedback();
    EXPECT_EQ(home.without, std::vector<std::string>{});
    // The settings, the ways out, the unlock offer and the sign-in panel.
    for (const char* name : {"Music", "UserStageButton", "Video", "GetReward"})
        EXPECT_TRUE(home.Swells(name)) << name;
    // 120 stages in two passes make 240 tiles. The check after it makes sure that nothing but
    // tiles settles by itself.
    ASSERT_EQ(home.settling.size(), 240u) << "both passes' tiles";
    EXPECT_TRUE(std::all_of(home.settling.begin(), home.settling.end(), [](const GameObject* tile) {
        return tile->GetComponent<StageRect>() != nullptr;
    }));
}

// Going back is refused from the first stage's position in the list: its back button is hidden.
TEST_F(ContentTest, OnlyTheFirstStageHidesItsBackButton) {
    // Stage 2 is the counterpart that shows the button is hidden for the first stage and not
    // missing everywhere.
    for (const auto& [stage, shown] : {std::pair{"1", false}, std::pair{"2", true}}) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(runtime.LoadScene(stage));
        Frames(2);
        engine::Transform* back = Cleaver2DDemoManager::Instance->Buttons->transform().Find("Back");
        ASSERT_NE(back, nullptr);
        // activeSelf reads the button's own flag, so the state of the bar around it does not
        // affect the answer.
        EXPECT_EQ(back->gameObject().activeSelf(), shown);
    }
}

}  // namespace
}  // namespace game
