// The editor's way to the server: the save panel's saves and the cleared-editor scene's release,
// against the real server on loopback.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/editor/cleaed_editor_manager.hpp"
#include "game/editor/editor_session.hpp"
#include "game/editor/stage_eddtor_manager.hpp"
#include "game/editor/stage_file.hpp"
#include "game/online/user_stage_manager.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"
#include "tests/support/online_rig.hpp"

namespace game {
namespace {

using nlohmann::json;

// Two balls, a ground strip, two pivots holding a plank: one cut through the plank's middle lets
// Ball_A fall straight onto Ball_B.
const char* kOneCutStage = R"([[-1, 0, 6.5, 0, 0, 0, 1, 1, 2, 2], [-2, 0, -17.7, 0, 1, 0, 1, 1, 2, 2],
    [0, -2.5, 5, 0, 4, 0, 1, 1, 1, 1], [0, 2.5, 5, 0, 5, 0, 1, 1, 1, 1],
    [36, 0, -20, 0, 2, 0, 1, 1, 20, 2.5], [10, 0, 5, 0, 3, 0, 1, 1, 1, 1]])";
constexpr int kBudget = 3;

class EditorPublishTest : public OnlineGameTest {
protected:
    void SetUp() override {
        OnlineGameTest::SetUp();
        draft = (folder.path() / "drafts" / "draft.json").string();
    }

    StageEdditorManager& Open() {
        UserStageManager* stages = UserStageManager::Ensure();
        stages->CurrentStageInfoList = json::parse(kOneCutStage);
        stages->CurrentPossibleCut = kBudget;
        EXPECT_TRUE(runtime.LoadScene("Editor"));
        Frames(2);
        return *StageEdditorManager::Instance;
    }
    // Test-plays the stage to its clear with the cut through the plank and waits for the scene.
    CleaedEditorManager& ClearIt() {
        StageEdditorManager& editor = Open();
        editor.StartStage();
        Frames(10);
        DragAt({0.0f, 2.5f, 0}, {0.0f, 5.8f, 0}, 20);
        for (int i = 0; i < 900 && engine::SceneManager::GetActiveScene().name() != "Cleared_Editor"; ++i)
            Frames(1);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Cleared_Editor");
        Frames(2);
        return *CleaedEditorManager::Instance();
    }
    static UserStageManager& Stage() { return *UserStageManager::Instance(); }
    json Mine() { return Call("GET", "/v1/stages?query=mine", nullptr, GameToken())["results"]; }

    std::string draft;
};

// A release is proved by the server's replay of the recorded cuts: the cut that cleared publishes
// the stage with its budget, a cut through empty air is refused with the server's reason and the
// stage stays a draft. A second press while the first is on its way sends nothing more.
TEST_F(EditorPublishTest, TheServersReplayDecidesAndASecondPressSendsNothing) {
    struct Case {
        const char* name;
        bool missTheCut;
        bool published;
    };
    for (const Case c :
         {Case{"the recorded cut", false, true}, Case{"a cut through empty air", true, false}}) {
        SCOPED_TRACE(c.name);
        UserStageManager::Ensure()->ClearCurrentStage();
        CleaedEditorManager& cleared = ClearIt();
        for (const StageCheckLine& line : cleared.checks) ASSERT_TRUE(line.passed) << line.check;
        if (c.missTheCut) Session().solution = {{5, 15, {-20.0f, 20.0f}, {-19.0f, 20.0f}}};
        const size_t before = Mine().size();
        log.Clear();

        cleared.AskRelease();
        cleared.ReleaseCurrentStage();
        cleared.ReleaseCurrentStage();
        EXPECT_TRUE(cleared.releasing());
        EXPECT_FALSE(cleared.releaseConfirmButton->GetComponent<engine::Button>()->interactable());
        EXPECT_TRUE(log.Contains("ReleaseCurrentStage: a release is already on its way"));
        Settle(std::chrono::milliseconds(30000));

        EXPECT_FALSE(cleared.releasing());
        EXPECT_TRUE(cleared.releaseConfirmButton->GetComponent<engine::Button>()->interactable());
        EXPECT_EQ(Stage().CurrentIsReleased, c.published);
        const json mine = Mine();
        const std::string verdict = cleared.verdictText->text();
        if (c.published) {
            ASSERT_EQ(mine.size(), before + 1) << "one press, one record";
            const json& record = mine.back();
            EXPECT_EQ(record["objectId"], Stage().CurrentStageID);
            EXPECT_EQ(record["isReleased"], true);
            EXPECT_EQ(record["possibleCut"], kBudget);
            json full = Call("GET", "/v1/stages/" + Stage().CurrentStageID);
            ASSERT_TRUE(full["solution"].is_array());
            EXPECT_EQ(full["solution"].size(), 1u);
            EXPECT_EQ(verdict, "Published! ID : " + Stage().CurrentStageID);
            EXPECT_TRUE(cleared.button_Editor_Released->activeSelf());
            EXPECT_FALSE(cleared.button_Editor->activeSelf());
        } else {
            // Nothing published, and no record half-made for the stage that was never saved.
            EXPECT_EQ(mine.size(), before);
            EXPECT_TRUE(Stage().CurrentStageID.empty());
            EXPECT_EQ(verdict.rfind("Not published: ", 0), 0u) << verdict;
            EXPECT_GT(verdict.size(), std::string("Not published: ").size());
            EXPECT_TRUE(log.Contains("publishできなかった"));
            EXPECT_TRUE(cleared.button_Editor->activeSelf());
            EXPECT_TRUE(std::filesystem::exists(draft));
        }
    }
}

// Save new gives the stage its record and shows its ID; the draft keeps the ID so the next save
// overwrites that record; with the server down the save fails, the panel says so and the draft
// is still there with every object.
TEST_F(EditorPublishTest, TheSavePanelSavesNewThenOverwritesAndKeepsTheDraftWhenTheServerIsDown) {
    StageEdditorManager& editor = Open();
    editor.SaveStage_New();
    EXPECT_TRUE(editor.saving());
    editor.SaveStage_New();
    Settle();
    ASSERT_EQ(Mine().size(), 1u) << "a second press while saving sends nothing";
    const std::string id = Mine()[0]["objectId"];
    EXPECT_EQ(Stage().CurrentStageID, id);
    EXPECT_TRUE(editor.idButton->activeSelf());
    EXPECT_EQ(editor.idText->text(), "ID : " + id);
    EXPECT_EQ(ReadStageFile(draft).objectId, id);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Editor");

    // Reopened, the draft says which record it is.
    Stage().ClearCurrentStage();
    EXPECT_TRUE(runtime.LoadScene("Editor"));
    Frames(2);
    StageEdditorManager& reopened = *StageEdditorManager::Instance;
    EXPECT_EQ(Stage().CurrentStageID, id);
    EXPECT_TRUE(reopened.idButton->activeSelf());
    EXPECT_EQ(reopened.idText->text(), "ID : " + id);

    Stage().CurrentStageTitle = "Second save";
    reopened.SaveStage_Overwrite();
    Settle();
    json mine = Mine();
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]["title"], "Second save");

    OnlineConnection::Reset();
    server->Stop();
    Connect();
    log.Clear();
    reopened.SaveStage_Overwrite();
    Settle();
    EXPECT_FALSE(reopened.saving());
    EXPECT_TRUE(Stage().errorShown());
    EXPECT_EQ(reopened.idText->text(), "Not saved: the draft is kept");
    const StageFile kept = ReadStageFile(draft);
    EXPECT_EQ(kept.objects.size(), json::parse(kOneCutStage).size());
    EXPECT_EQ(kept.objectId, id);
}

// A stage made before the online stages were ever opened: the save makes the account first, and a
// release after a run whose session is gone logs in with the stored account first.
TEST_F(EditorPublishTest, ASaveOrAReleaseWithoutASessionSignsUpOrLogsInFirst) {
    OnlineConnection::ClearSession();
    engine::PlayerPrefs::DeleteKey("user_ID");
    engine::PlayerPrefs::DeleteKey("user_PASS");
    log.Clear();
    StageEdditorManager& editor = Open();
    editor.SaveStage_New();
    Settle();
    EXPECT_TRUE(log.Contains("新規登録に成功"));
    ASSERT_EQ(Mine().size(), 1u);
    EXPECT_EQ(editor.idText->text(), "ID : " + Mine()[0]["objectId"].get<std::string>());
    EXPECT_FALSE(Stage().errorShown());

    OnlineConnection::ClearSession();
    log.Clear();
    CleaedEditorManager& cleared = ClearIt();
    cleared.AskRelease();
    cleared.ReleaseCurrentStage();
    Settle(std::chrono::milliseconds(30000));
    EXPECT_TRUE(log.Contains("ログインに成功！"));
    EXPECT_FALSE(log.Contains("新規登録に成功")) << "the stored account, not a new one";
    EXPECT_TRUE(Stage().CurrentIsReleased);
    const json mine = Mine();
    ASSERT_EQ(mine.size(), 1u) << "the saved record was published, no second one made";
    EXPECT_EQ(mine[0]["isReleased"], true);
    // The test play that proved it came before it was published: leaving counts no play of it.
    log.Clear();
    cleared.BackToUserStageScene();
    Settle();
    EXPECT_FALSE(log.Contains("PlayedCountUp_CurrentStage セーブ成功"));
    EXPECT_EQ(Call("GET", "/v1/stages/" + mine[0]["objectId"].get<std::string>())["count_Played"], 0);

    // The draft knows: the next new stage starts empty instead of offering to change a stage the
    // server no longer lets change, and the published one opened from its file plays as published.
    const StageFile kept = ReadStageFile(draft);
    EXPECT_TRUE(kept.published);
    EXPECT_EQ(kept.objectId, mine[0]["objectId"]);
    OpenInEditor(draft);
    EXPECT_TRUE(runtime.LoadScene("Editor"));
    Frames(2);
    EXPECT_TRUE(Stage().CurrentIsReleased);
    EXPECT_EQ(Stage().CurrentStageID, kept.objectId);
    EXPECT_FALSE(StageEdditorManager::Instance->playStartButton->activeSelf());

    Stage().ClearCurrentStage();
    const StageEdditorManager* before = StageEdditorManager::Instance.get();
    UserStageManager::Ensure()->MakeNewStage();
    for (int i = 0; i < 600 && StageEdditorManager::Instance.get() == before; ++i) Frames(1);
    Frames(2);
    EXPECT_TRUE(log.Contains("the draft went out published as " + kept.objectId + "; a new stage begins"));
    EXPECT_EQ(StageEdditorManager::Instance->PlacedCount(), 0);
    EXPECT_FALSE(Stage().CurrentIsReleased);
    EXPECT_TRUE(Stage().CurrentStageID.empty());
}

}  // namespace
}  // namespace game
