// The stage editor in its real scene: placing, moving, turning, resizing, the undo history, the
// draft on disk, test play and the checks before publishing.
#include "game/scenes/editor_scene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/joint2d.hpp"
#include "engine/physics/physics_system2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/editor/cleaed_editor_manager.hpp"
#include "game/editor/editor_session.hpp"
#include "game/editor/obj_info.hpp"
#include "game/editor/publish_checks.hpp"
#include "game/editor/stage_eddtor_manager.hpp"
#include "game/editor/test_play_recorder.hpp"
#include "game/editor/trash_manager.hpp"
#include "game/online/user_stage_manager.hpp"
#include "game/play/button_script.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/play/weight_manager.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using nlohmann::json;

// Two balls, a ground strip, two pivots holding a plank: one cut through the plank's middle lets
// Ball_A fall straight onto Ball_B.
const char* kOneCutStage = R"([[-1, 0, 6.5, 0, 0, 0, 1, 1, 2, 2], [-2, 0, -17.7, 0, 1, 0, 1, 1, 2, 2],
    [0, -2.5, 5, 0, 4, 0, 1, 1, 1, 1], [0, 2.5, 5, 0, 5, 0, 1, 1, 1, 1],
    [36, 0, -20, 0, 2, 0, 1, 1, 20, 2.5], [10, 0, 5, 0, 3, 0, 1, 1, 1, 1]])";

// Shared fixture for the scene tests. Open puts a stage in the UserStageManager and loads the
// scene, Layout reads back what the editor would store, and Placed reaches the live objects. The
// editor is found through its static Instance each time, so the helpers keep working after a scene
// has been left and entered again.
class EditorTest : public engine::RuntimeTest {
protected:
    // Everything here has to be in place before a scene loads. Preferences live in the test's own
    // folder, and the draft path is built from that same folder, so no test sees the settings or
    // the draft of another.
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Screen::SetSize(540, 960);
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
        engine::PlayerPrefs::SetInt("EditorTutorial", 1);
        engine::Resources::SetContentRoot(ContentFolder());
        RegisterContent(runtime);
        draft = (folder.path() / "drafts" / "draft.json").string();
    }
    // Runs before the fixture's members are destroyed, so the preferences are closed while their
    // folder object still exists. The stderr switch is static and would otherwise stay off for
    // tests that run later in the process.
    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::Log::SetStderrEnabled(true);
    }

    // Opens the editor on a layout, as the stage browser or "Make a stage" would.
    StageEdditorManager& Open(const char* layout = "[]", int budget = 10) {
        // The layout and the budget go into the manager before the scene loads, because the editor
        // takes its stage from there. The returned reference belongs to this load of the scene;
        // after a scene change, go through Instance again.
        UserStageManager* stages = UserStageManager::Ensure();
        stages->CurrentStageInfoList = json::parse(layout);
        stages->CurrentPossibleCut = budget;
        EXPECT_TRUE(runtime.LoadScene("Editor"));
        Frames(2);
        return *StageEdditorManager::Instance;
    }
    static UserStageManager& Stage() { return *UserStageManager::Instance(); }
    // Records come in container order, not in the order of the opened layout, so an index here
    // names the same object as in Placed. In a record, field 0 is the shape, 1 and 2 the position,
    // 3 the rotation, 4 the sorting order, and 8 and 9 the scale.
    static std::vector<ObjRecord> Layout() {
        return StageEdditorManager::Instance->GetCurrentObjInfoByDoubleArrayList();
    }
    // Counts through balls, then axes, then physics objects. Objects already marked for
    // destruction can still be children of their container, so they are skipped. An index out of
    // range, negative ones included, makes at() throw instead of reading past the end.
    static GameObject* Placed(int index) {
        StageEdditorManager& e = *StageEdditorManager::Instance;
        std::vector<GameObject*> all;
        for (const auto& c : {e.ballsTra, e.axesTra, e.physicsObjectsTra})
            for (engine::Transform* child : c->transform().children())
                if (!child->gameObject().isBeingDestroyed()) all.push_back(&child->gameObject());
        return all.at(static_cast<size_t>(index));
    }

    engine::TestFolder folder;
    // Where the draft is expected; a test compares it with the path the session reports.
    std::string draft;
};

// The expected turns are whole 30-degree steps counted toward zero, less 0.07: 45 holds one step
// and gives 29.93, 70 holds two and gives 59.93, and -20 holds none and gives -0.07.
TEST(EditorGestures, TurnsInThirtyDegreeStepsAndPinchesInFifths) {
    EXPECT_NEAR(StageEdditorManager::TurnedRotation(0.0f, 45.0f, 0.0f), 29.93f, 1e-4f);
    EXPECT_NEAR(StageEdditorManager::TurnedRotation(0.0f, 70.0f, 0.0f), 59.93f, 1e-4f);
    EXPECT_NEAR(StageEdditorManager::TurnedRotation(0.0f, -20.0f, 0.0f), -0.07f, 1e-4f);
    // The result is a scale in fifths, starting from 1: 100 * 0.003 adds 0.3, and 1.3 * 5 = 6.5
    // becomes 6 steps, a scale of 1.2. With 1000 the sum is 1 + 3 = 4, which is 20 steps.
    EXPECT_EQ(StageEdditorManager::PinchSteps(100.0f, 0.003f), 6);
    EXPECT_EQ(StageEdditorManager::PinchSteps(1000.0f, 0.003f), 20);
    // A fast pinch inward would give 0 or less: a scale the physics refuses.
    EXPECT_EQ(StageEdditorManager::PinchSteps(-400.0f, 0.003f), 1);
    EXPECT_EQ(StageEdditorManager::PinchSteps(-5000.0f, 0.003f), 1);
}

TEST_F(EditorTest, GesturesOnPlacedObjectsKeepTheirLimits) {
    StageEdditorManager& editor =
        Open(R"([[10, 0, 0, 0, 0, 0, 1, 1, 1, 1], [12, 5, 0, 0, 1, 0, 1, 1, 3.2, 2.9],
                                           [13, -5, 0, 0, 2, 0, 1, 1, 0.6, 0.5], [-1, 0, 10, 0, 3, 0, 1, 1, 2, 2]])");
    // The balls' container comes first: the ball, then the three shapes in order.
    GameObject& plank = *Placed(1);
    // A pinch scales from originalScale, not from the current scale, so it has to be set before
    // the gesture. Six steps of 0.2 on a scale of 1 give the 1.2 below.
    editor.originalScale = plank.transform().localScale();
    editor.PinchObject(plank, 100.0f);
    EXPECT_FLOAT_EQ(plank.transform().localScale().x, 1.2f);
    // Back to 1 although the plank now stands at 1.2, so the next pinch of 20 steps gives exactly
    // 4.0.
    editor.originalScale = {1.0f, 1.0f, 1.0f};
    editor.PinchObject(plank, 1000.0f);
    EXPECT_FLOAT_EQ(plank.transform().localScale().x, 4.0f);
    // Placed(2) is the 3.2 by 2.9 shape, which may still grow; Placed(3) is the 0.6 by 0.5 one,
    // which may not shrink further.
    EXPECT_TRUE(editor.canChangeScaleBig(*Placed(2)));
    EXPECT_FALSE(editor.canChangeScaleSmall(*Placed(3)));
    // Balls never resize.
    EXPECT_FALSE(editor.canChangeScale(*Placed(0)));
    // The turn as written: -0.07 degrees is stored as 359.93.
    Placed(1)->transform().setRotation(StageEdditorManager::TurnedRotation(0.0f, -20.0f, 0.0f));
    EXPECT_NEAR(Layout()[1][3], 359.93, 1e-3);
}

// The records are listed as balls, pivots, then shapes, the order in which the editor reads them
// back. The comparison goes index by index, so a new record must be put in its own group.
TEST_F(EditorTest, ALayoutReadsBackWithEveryField) {
    const char* layout = R"([[-1, 1.5, -3.25, 0, 5, 0, 1, 1, 2, 2], [-2, 4, 8, 0, 6, 0, 3, 1, 2, 2],
        [1, -2, 4, 0, 0, 45, 1, 1, 1, 1], [12, 3, -7, 330, 7, 0, 4, 2, 1.2, 0.6], [30, 0, 0, 0, 3, 0, 2, 1, 1, 1]])";
    StageEdditorManager& editor = Open(layout);
    const std::vector<ObjRecord> read = Layout();
    const json expected = json::parse(layout);
    ASSERT_EQ(read.size(), expected.size());
    for (size_t i = 0; i < read.size(); ++i) {
        for (size_t f = 0; f < 10; ++f) {
            EXPECT_NEAR(read[i][f], expected[i][f].get<double>(), 1e-4) << "record " << i << " field " << f;
        }
    }
    // The highest sorting order in the layout is 7, so the next object placed gets 8.
    EXPECT_EQ(editor.currentSortingOrder, 8);
    // The back layer is grey and on its own collision layer.
    EXPECT_EQ(Placed(3)->layer(), 10);
    // Field 7 picks the layer: object 3 has 2 there and is the back one on collision layer 10,
    // object 4 has 1 and is on layer 9.
    EXPECT_FLOAT_EQ(Placed(3)->GetComponent<engine::SpriteRenderer>()->color().r, 0.65f);
    EXPECT_EQ(Placed(4)->layer(), 9);
}

TEST_F(EditorTest, AnIndexWithoutATemplateIsLeftOutAndANewerRecordStopsTheReading) {
    // The capture must exist before Open, since the message is written while the layout is being
    // read.
    engine::LogCapture log;
    Open(R"([[10, 0, 0, 0, 0, 0, 1, 1, 1, 1], [5, 0, 0, 0, 0, 0, 1, 1, 1, 1], [30, 1, 0, 0, 0, 0, 1, 1, 1, 1],
             [10, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0], [30, 1, 0, 0, 0, 0, 1, 1, 1, 1]])");
    // Shape 5 is skipped and reading goes on, so the first two good records remain. The fourth
    // record has eleven fields instead of ten and ends the reading, so the valid fifth one is not
    // placed either.
    EXPECT_EQ(Layout().size(), 2u);
    EXPECT_TRUE(log.Contains("layout: shape 5 has no template; the record is left out"));
    EXPECT_TRUE(Stage().pleaseUpdateShown());
}

TEST_F(EditorTest, DroppingBelowTheEditingAreaDeletesAndTheLimitIsOneHundredAndOne) {
    StageEdditorManager& editor = Open();
    // Two drops on either side of the lower limit: the block let go at -28.5 is deleted, the one
    // at -27.5 stays. Each round acts out a new object that is still held by the finger that
    // created it.
    for (const float y : {-28.5f, -27.5f}) {
        editor.IsFirstTapByGene = true;
        editor.InstantiateObj(30, {0.0f, 0.0f});
        Frames(1);
        engine::Input::QueuePointer(engine::InputEvent::Type::PointerDown, ScreenOf({0, 0, 0}));
        Frames(1);
        PointerAt(engine::InputEvent::Type::PointerMove, {0.0f, y, 0.0f});
        PointerAt(engine::InputEvent::Type::PointerUp, {0.0f, y, 0.0f});
    }
    ASSERT_EQ(Layout().size(), 1u);
    EXPECT_NEAR(Layout()[0][2], -27.5, 1e-4);

    while (editor.PlacedCount() < 100) editor.InstantiateObj(30, {0.0f, 0.0f});
    // With 100 objects placed one more is still allowed; only the 101st closes the door and brings
    // up the panel.
    EXPECT_TRUE(editor.IsEnableAddObj());
    editor.InstantiateObj(30, {0.0f, 0.0f});
    EXPECT_FALSE(editor.IsEnableAddObj());
    EXPECT_TRUE(editor.panel_CantAdd->activeSelf());
}

TEST_F(EditorTest, TheBinTakesOnlyTheReleasedObject) {
    StageEdditorManager& editor =
        Open(R"([[30, 16.5, 21, 0, 0, 0, 1, 1, 1, 1], [30, 0, 0, 0, 1, 0, 1, 1, 1, 1]])");
    Frames(2);
    // The block lying in the bin stays; the one dragged there and let go goes.
    DragAt({0, 0, 0}, {16.5f, 20.5f, 0}, 4);
    Frames(1);
    ASSERT_EQ(Layout().size(), 1u);
    EXPECT_NEAR(Layout()[0][1], 16.5, 1e-4);
    EXPECT_FALSE(editor.trashBox->isOpen());
}

// Every kind of edit is one step back and forth, back to the opened state.
TEST_F(EditorTest, UndoAndRedoCoverEveryEdit) {
    StageEdditorManager& editor = Open(R"([[30, 0, 0, 0, 0, 0, 1, 1, 1, 1]])");
    std::vector<json> states = {json(Layout())};
    // Changing a transform directly records nothing, so CommitEdit has to follow to make it one
    // undo step. The layout after each step is kept, which makes states[i] the layout after i
    // layout edits.
    auto step = [&](const std::function<void()>& edit) {
        edit();
        editor.CommitEdit();
        states.push_back(json(Layout()));
    };
    GameObject* block = Placed(0);
    step([&] {
        editor.InstantiateObj(10, {3.0f, 3.0f});
        editor.selectedObj = nullptr;                                     // let go of, as the release does
    });                                                                   // add
    step([&] { block->transform().setPosition({-4.0f, 2.0f, 0.0f}); });   // move
    step([&] { block->transform().setRotation(29.93f); });                // turn
    step([&] { block->transform().setLocalScale({1.4f, 1.4f, 1.0f}); });  // scale
    // The weight and layer changes act on the picked object, so it is picked first. They record
    // their own undo step, which is why no CommitEdit follows.
    editor.setPreSelectObj(block);
    editor.ChangeWeight(5);
    states.push_back(json(Layout()));  // weight
    editor.ChangeLayerIndex(2);
    states.push_back(json(Layout()));  // layer
    // Title and budget are not part of the layout records, so these two edits add no entry to
    // states; on the way back they take two undos of their own.
    editor.ChangeTitle("塔");
    editor.ChangeRemain(4);
    editor.setPreSelectObj(Placed(1));
    editor.DeletePicked();
    states.push_back(json(Layout()));  // delete
    EXPECT_EQ(Stage().CurrentStageTitle, "塔");
    EXPECT_EQ(Stage().CurrentPossibleCut, 4);

    // Back through delete, budget and title, then the layout edits one by one.
    editor.Undo();
    EXPECT_EQ(json(Layout()), states[states.size() - 2]);
    editor.Undo();
    EXPECT_EQ(Stage().CurrentPossibleCut, 10);
    editor.Undo();
    EXPECT_EQ(Stage().CurrentStageTitle, "No Title");
    // After the delete is undone the layout is the last but one state, and each pass checks a
    // state and then steps back. The pass for state 0 calls Undo with nothing left to undo, which
    // must leave the layout alone.
    for (int i = static_cast<int>(states.size()) - 2; i >= 0; --i) {
        EXPECT_EQ(json(Layout()), states[static_cast<size_t>(i)]) << "state " << i;
        editor.Undo();
    }
    EXPECT_EQ(json(Layout()), states.front());
    EXPECT_FALSE(editor.history().canUndo());
    while (editor.history().canRedo()) editor.Redo();
    EXPECT_EQ(json(Layout()), states.back());
    EXPECT_EQ(Stage().CurrentStageTitle, "塔");
    EXPECT_EQ(Stage().CurrentPossibleCut, 4);
}

TEST_F(EditorTest, TheBudgetStaysOneToNinetyNineAndTheTitleFortyCharacters) {
    StageEdditorManager& editor = Open();
    editor.ChangeRemain(0);
    EXPECT_EQ(Stage().CurrentPossibleCut, 1);
    editor.ChangeRemain(250);
    EXPECT_EQ(Stage().CurrentPossibleCut, 99);
    // The forty-character limit is tested on the input field, not through ChangeTitle. The text is
    // plain ASCII, so size() in bytes equals the number of characters.
    editor.titleInputField->setText(std::string(50, 'a'));
    EXPECT_EQ(editor.titleInputField->text().size(), 40u);
}

// Every edit is on disk at once; a new editor, after the process is gone, opens the draft.
TEST_F(EditorTest, TheDraftKeepsEveryEditAndReopens) {
    StageEdditorManager& editor = Open();
    ASSERT_EQ(Session().draftPath, draft);
    editor.InstantiateObj(-1, {1.0f, 2.0f});
    editor.CommitEdit();
    editor.ChangeTitle("draft");
    // Read straight from disk with no save call in between: committing the edit and changing the
    // title must each have written the draft.
    StageFile saved = ReadStageFile(draft);
    ASSERT_EQ(saved.objects.size(), 1u);
    EXPECT_EQ(saved.title, "draft");

    // A second runtime on the same folder stands in for the restarted program, so preferences,
    // content root and scenes are set up again as in SetUp.
    engine::Runtime later;
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
    engine::Resources::SetContentRoot(ContentFolder());
    RegisterContent(later);
    // No layout is handed over here, so the one object and the title found below can only come
    // from the draft.
    UserStageManager::Ensure()->MakeNewStage();
    later.Frame(engine::kTestFrame);
    later.Frame(engine::kTestFrame);
    later.Frame(engine::kTestFrame);
    ASSERT_NE(StageEdditorManager::Instance.get(), nullptr);
    EXPECT_EQ(StageEdditorManager::Instance->PlacedCount(), 1);
    EXPECT_EQ(UserStageManager::Instance()->CurrentStageTitle, "draft");
}

TEST_F(EditorTest, StoppingRestoresTheStageAndSetUpHappensOnce) {
    StageEdditorManager& editor = Open(kOneCutStage);
    const std::vector<ObjRecord> before = Layout();
    // Several rounds, so that anything left over from one play, such as a shifted object or a
    // doubled button, would show up in the checks after the loop.
    for (int round = 0; round < 3; ++round) {
        editor.StartStage();
        Frames(20);
        editor.StopStage();
        Frames(1);
    }
    // Compared without a tolerance: the positions must come back exactly, not nearly.
    EXPECT_EQ(Layout(), before);
    EXPECT_TRUE(editor.trashBox->IsTrashEnable);
    EXPECT_EQ(WeightManager::Instance->CurrentWeight, 1);
    EXPECT_EQ(engine::FindObjectsOfType<ButtonScript>(true).size(), 1u);

    // Activation runs once per rebuild: the plank is pinned to each pivot once.
    editor.StartStage();
    editor.ActivateStageObjs();
    Frames(2);
    int joints = 0;
    // The two balls take indices 0 and 1, so 2 and 3 are the pivots. A second set-up by the extra
    // ActivateStageObjs would raise the sum above 2.
    for (int i : {2, 3}) joints += static_cast<int>(Placed(i)->GetComponents<engine::Joint2D>().size());
    EXPECT_EQ(joints, 2);
}

TEST_F(EditorTest, ARefusedPressCancelsTheGesture) {
    StageEdditorManager& editor = Open(kOneCutStage);
    editor.StartStage();
    Frames(5);
    // A gesture let go in the no-cut area leaves its press behind; a press refused there must not
    // take it up, or the next release would cut the plank from that old point.
    DragAt({0.0f, 2.5f, 0}, {-23.0f, 5.8f, 0}, 10);
    // Had the old press at (0, 2.5) been kept, this release at (0, 5.8) would complete a stroke
    // straight across the plank at y = 5 and use up a cut.
    DragAt({-23.0f, 3.0f, 0}, {0.0f, 5.8f, 0}, 10);
    Frames(2);
    EXPECT_EQ(Cleaver2DDemoManager::Instance->possibleCount, 10);
}

// A clear in test play is recorded in the stage files' own form and replays headless to a clear.
TEST_F(EditorTest, TheRecordedClearReplaysAndEveryCheckPasses) {
    StageEdditorManager& editor = Open(kOneCutStage);
    editor.StartStage();
    Frames(10);
    // The stroke runs up x = 0 across the plank at y = 5, midway between the pivots at -2.5 and
    // 2.5, and ends below Ball_A at 6.5.
    DragAt({0.0f, 2.5f, 0}, {0.0f, 5.8f, 0}, 20);
    // The wait is bounded, so a stage that never clears fails at the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 600 && !Session().cleared; ++i) Frames(1);
    ASSERT_TRUE(Session().cleared);
    ASSERT_EQ(Session().solution.size(), 1u);
    EXPECT_EQ(Session().cutsUsed, 1);
    // The draft holds the solution with the layout it was played on.
    const StageFile file = ReadStageFile(draft);
    ASSERT_EQ(file.solution.size(), 1u);
    // The replay needs time after the cut for the balls to meet, so it runs to the release frame
    // plus kSettleFrames. The same file played without cuts must not clear, or the recorded cut
    // would prove nothing.
    EXPECT_TRUE(PlayStageFile(file, file.solution, file.solution[0].release + kSettleFrames).cleared);
    EXPECT_FALSE(PlayStageFile(file, {}, kNoCutFrames).cleared);

    // The scene changes some time after the clear, so this waits for it, again with an upper
    // bound.
    for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene().name() != "Cleared_Editor"; ++i)
        Frames(1);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "Cleared_Editor");
    Frames(2);
    const CleaedEditorManager* cleared = CleaedEditorManager::Instance();
    ASSERT_NE(cleared, nullptr);
    for (const StageCheckLine& line : cleared->checks)
        EXPECT_TRUE(line.passed) << line.check << ": " << line.detail;
    EXPECT_EQ(ReadStageFile(draft).checks.size(), cleared->checks.size());
    // Back in the editor, the stage is as it was when the play began.
    const_cast<CleaedEditorManager*>(cleared)->BackToEditor();
    // The editor reference from the start of the test belongs to the scene that was left; from
    // here on only Layout is used, which looks up the new instance.
    Frames(3);
    ASSERT_EQ(Layout().size(), json::parse(kOneCutStage).size());
    EXPECT_NEAR(Layout()[0][2], 6.5, 1e-4);
    EXPECT_NEAR(Layout()[5][1], 0.0, 1e-4);
}

// A published stage opens straight into play behind the tap-to-start panel and leaves at the
// first back key, without a save question.
TEST_F(EditorTest, APublishedStageIsPlayedOnly) {
    UserStageManager* stages = UserStageManager::Ensure();
    // Set before Open, which touches only the layout and the budget, so the released flag and the
    // ID are still there when the editor starts.
    stages->CurrentIsReleased = true;
    stages->CurrentStageID = "abc123";
    StageEdditorManager& editor = Open(kOneCutStage);
    EXPECT_FALSE(editor.playStartButton->activeSelf());
    EXPECT_FALSE(editor.layerChangeButton->activeSelf());
    EXPECT_TRUE(editor.activatePanel->activeSelf());
    EXPECT_TRUE(editor.FavoUI->activeSelf());
    EXPECT_EQ(editor.idText->text(), "ID : abc123");
    EXPECT_FALSE(editor.activated());
    editor.ActivateStageObjs();
    EXPECT_TRUE(editor.activated());
    // Opening and playing a published stage must not write a draft, or it would replace the
    // player's own unfinished stage.
    EXPECT_FALSE(std::filesystem::exists(draft));

    engine::LogCapture log;
    // Both presses come before another frame runs, so the second one meets a departure already
    // under way.
    editor.BackButtonPressed();
    editor.BackButtonPressed();
    EXPECT_TRUE(log.Contains("IsBackLoading = true"));
    EXPECT_FALSE(editor.saveCheck->activeSelf());
    Frames(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "UserStage");
    // The manager outlives the scene, so the flag has to be cleared on leaving; otherwise the next
    // stage opened would be treated as published too.
    EXPECT_FALSE(UserStageManager::Instance()->CurrentIsReleased);
}

// One row of the table below. The label is also the test's name, and the test body gives
// "not_cleared" and "sliver" a set-up of their own, so renaming either changes what is tested. The
// detail needs to be only a part of the reported text.
struct CheckCase {
    const char* label;
    const char* layout;
    const char* failing;
    const char* detail;
};

class PublishCheckTest : public EditorTest, public ::testing::WithParamInterface<CheckCase> {};

// Each check fails on a small stage of its own and says which object is at fault.
TEST_P(PublishCheckTest, FailsAndNamesTheObject) {
    const CheckCase& c = GetParam();
    StageEdditorManager& editor = Open(c.layout);
    Frames(1);
    // The checks look at the live objects through the physics, so transform changes have to be
    // passed on to it first; the sliver's new scale needs the second call further down.
    engine::PhysicsSystem2D::Get().SyncTransforms();
    std::vector<GameObject*> placed;
    for (int i = 0; i < editor.PlacedCount(); ++i) placed.push_back(Placed(i));
    StageFile file;
    file.possibleCut = 3;
    // Taken before the sliver is made, so the file keeps the block at full width and only the
    // placed object is thin.
    file.objects = ReadLayout(Utility::DoubleArrayListToArrayList(Layout())).records;
    // No file can hold a sliver; one made in place is still caught.
    if (std::string(c.label) == "sliver") placed.back()->transform().setLocalScale({0.05f, 1.0f, 1.0f});
    engine::PhysicsSystem2D::Get().SyncTransforms();
    EditorSession session;
    session.cleared = std::string(c.label) != "not_cleared";
    session.clearedLayout = Utility::DoubleArrayListToArrayList(Layout());
    // A stroke from x = -30 to -29 at y = 30, away from every object in the table. It cuts
    // nothing, so replaying it on the one-cut stage leaves the plank whole.
    session.solution = {{10, 20, {-30.0f, 30.0f}, {-29.0f, 30.0f}}};
    const std::vector<StageCheckLine> checks = RunPublishChecks(file, placed, session);
    // Other checks may fail on the same stage and are passed over. The flag makes the test fail
    // when no line carries the expected name, which would otherwise pass without testing anything.
    bool found = false;
    for (const StageCheckLine& line : checks) {
        if (line.check != c.failing) continue;
        found = true;
        EXPECT_FALSE(line.passed);
        EXPECT_NE(line.detail.find(c.detail), std::string::npos) << line.detail;
    }
    EXPECT_TRUE(found);
}

// The object number in the messages counts from one, so the block, third in its layout, is object
// 3. In "touching" the centres are 1.5 apart while both balls have a scale of 2. The labels become
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Checks, PublishCheckTest,
    ::testing::Values(CheckCase{"not_cleared", kOneCutStage, "cleared", "not been cleared"},
                      CheckCase{"replay_misses", kOneCutStage, "replayed", "do not clear it"},
                      CheckCase{"clears_alone",
                                "[[-1, 0, 0, 0, 0, 0, 1, 1, 2, 2], [-2, 0, -7.7, 0, 1, 0, 1, 1, 2, 2], [36, "
                                "0, -10, 0, 2, 0, 1, 1, 20, 2.5]]",
                                "no_cut", "with no cut"},
                      CheckCase{"touching",
                                "[[-1, 0, 0, 0, 0, 0, 1, 1, 2, 2], [-2, 1.5, 0, 0, 1, 0, 1, 1, 2, 2]]",
                                "balls_apart", "touch at the start"},
                      CheckCase{"outside",
                                "[[-1, 0, 0, 0, 0, 0, 1, 1, 2, 2], [-2, 8, 0, 0, 1, 0, 1, 1, 2, 2], [30, 22, "
                                "0, 0, 2, 0, 1, 1, 1, 1]]",
                                "in_view", "\"BlockSmall\" (object 3) lies outside the view"},
                      CheckCase{"below",
                                "[[-1, 0, 0, 0, 0, 0, 1, 1, 2, 2], [-2, 8, 0, 0, 1, 0, 1, 1, 2, 2], [30, 0, "
                                "-35, 0, 2, 0, 1, 1, 1, 1]]",
                                "in_view", "\"BlockSmall\" (object 3) reaches below the bottom edge"},
                      CheckCase{"sliver",
                                "[[-1, 0, 0, 0, 0, 0, 1, 1, 2, 2], [-2, 8, 0, 0, 1, 0, 1, 1, 2, 2], [30, 0, "
                                "10, 0, 2, 0, 1, 1, 1, 1]]",
                                "no_sliver", "\"BlockSmall\" (object 3) is a sliver"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace game
