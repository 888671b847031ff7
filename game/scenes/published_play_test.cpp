// Another player's published stage played in the editor scene and on its cleared screen, against
// the real server on loopback: the favourite star, and the plays each lap records.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "game/editor/cleaed_editor_manager.hpp"
#include "game/editor/stage_eddtor_manager.hpp"
#include "game/editor/stage_reporter.hpp"
#include "game/online/favorite_manager.hpp"
#include "game/online/user_stage_manager.hpp"
#include "game/play/button_script.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/play/hint_picture.hpp"
#include "game/rewards/hint_manager.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"
#include "tests/support/online_rig.hpp"

namespace game {
namespace {

using nlohmann::json;

class PublishedPlayTest : public OnlineGameTest {
protected:
    void SetUp() override {
        OnlineGameTest::SetUp();
        stage3 = BuiltInStage("3");
        authorToken = SignUpOther("author");
        const json released = Call("POST", "/v1/releases",
                                   {{"title", "Three"},
                                    {"StageInfoList", stage3["objects"]},
                                    {"possibleCut", stage3["possibleCut"]},
                                    {"solution", stage3["solution"]}},
                                   authorToken);
        ASSERT_TRUE(released.contains("objectId")) << released.dump();
        id = released["objectId"];
    }
    // Opens the stage as the browser does.
    void Open() {
        const json record = Record();
        UserStageManager::Ensure()->MoveToEditorScene(true, id, "Three", record["StageInfoList"],
                                                      record["count_Played"], record["count_Completed"],
                                                      record["possibleCut"]);
        FramesUntilScene("Editor");
    }
    // Taps the start panel and cuts as the author's solution does, up to the cleared screen.
    void ClearIt() {
        StageEdditorManager::Instance->ActivateStageObjs();
        Frames(10);
        const json& cut = stage3["solution"][0];
        DragAt({cut["from"][0], cut["from"][1], 0}, {cut["to"][0], cut["to"][1], 0}, 15);
        FramesUntilScene("Cleared_Editor");
    }
    static FavoriteManager& Favorite() { return *FavoriteManager::Instance(); }
    static bool StarShowsFavourite() {
        return Favorite().Star[1]->activeSelf() && !Favorite().Star[0]->activeSelf();
    }
    json Record() { return Call("GET", "/v1/stages/" + id); }
    json GameFavourites() { return Call("GET", "/v1/users/me", nullptr, GameToken())["FavoriteStageIDList"]; }

    json stage3;
    std::string authorToken;
    std::string id;
};

// On and off again before leaving records the play and nothing else, in both ways out.
TEST_F(PublishedPlayTest, OnThenOffBeforeLeavingLeavesTheCountsWhereTheyStarted) {
    Open();
    EXPECT_TRUE(log.Contains("favo dayo"));
    ASSERT_FALSE(StarShowsFavourite());
    Favorite().FavoriteButtonPressed();
    EXPECT_TRUE(StarShowsFavourite());
    Favorite().NotFavoriteButonPressed();
    log.Clear();
    StageEdditorManager::Instance->BackButtonPressed();
    Settle();

    EXPECT_TRUE(log.Contains("クリア ファボに変化がない 場合"));
    json record = Record();
    EXPECT_EQ(record["count_Fovorite"], 0);
    EXPECT_EQ(record["count_Played"], 1);
    EXPECT_EQ(record["count_Completed"], 0);
    EXPECT_TRUE(GameFavourites().empty());

    Open();
    ClearIt();
    Favorite().FavoriteButtonPressed();
    Favorite().NotFavoriteButonPressed();
    CleaedEditorManager::Instance()->BackToUserStageScene();
    Settle();
    record = Record();
    EXPECT_EQ(record["count_Fovorite"], 0);
    EXPECT_EQ(record["count_Played"], 2);
    EXPECT_EQ(record["count_Completed"], 1);
}

// A star pressed during play is still on at the clear, goes to the server with that lap, and the
// next lap starts from it: leaving again counts the play and no second favourite.
TEST_F(PublishedPlayTest, AFavouriteFromPlaySurvivesTheClearAndCountsOnceOverTwoLaps) {
    Open();
    Favorite().FavoriteButtonPressed();
    ClearIt();
    EXPECT_TRUE(StarShowsFavourite()) << "the clear kept the star pressed in play";

    log.Clear();
    CleaedEditorManager::Instance()->BackToEditor();
    EXPECT_TRUE(log.Contains("クリア ファボをしていなかったが ファボをする 場合"));
    FramesUntilScene("Editor");
    Settle();
    EXPECT_TRUE(StarShowsFavourite()) << "the second lap starts a favourite";
    EXPECT_TRUE(UserStageManager::Instance()->IsCurrentFovo);
    EXPECT_EQ(UserStageManager::Instance()->CurrentCount_Played, 1) << "counts from the server's answer";

    log.Clear();
    StageEdditorManager::Instance->BackButtonPressed();
    EXPECT_TRUE(log.Contains("クリア ファボに変化がない 場合"));
    Settle();
    const json record = Record();
    EXPECT_EQ(record["count_Fovorite"], 1);
    EXPECT_EQ(record["count_Played"], 2);
    EXPECT_EQ(record["count_Completed"], 1);
    EXPECT_EQ(GameFavourites(), json::array({id}));

    // Taken back on a later visit: the count returns to where it started.
    Open();
    UserStageManager::Instance()->IsCurrentFovo = true;
    Favorite().SetFavo();
    Favorite().NotFavoriteButonPressed();
    log.Clear();
    StageEdditorManager::Instance->BackButtonPressed();
    EXPECT_TRUE(log.Contains("クリア すでにファボしていたが ファボを解除する 場合"));
    Settle();
    EXPECT_EQ(Record()["count_Fovorite"], 0);
    EXPECT_TRUE(GameFavourites().empty());
}

// The hint button shows the first cut of the author's proved solution, bought as a built-in
// stage's hint is; a stage the server keeps no solution for shows the button dead.
TEST_F(PublishedPlayTest, TheHintIsTheFirstCutOfTheAuthorsSolution) {
    engine::PlayerPrefs::SetInt("CoinsAmount", 5);
    Open();
    Settle();
    StageEdditorManager::Instance->ActivateStageObjs();
    Frames(2);
    const json& cut = stage3["solution"][0];
    const HintLine first{{cut["from"][0], cut["from"][1]}, {cut["to"][0], cut["to"][1]}};
    ASSERT_EQ(StageEdditorManager::Instance->hintLines(), std::vector<HintLine>{first});
    ButtonScript& bar = *Cleaver2DDemoManager::Instance->Buttons->GetComponent<ButtonScript>();
    ASSERT_TRUE(bar.button_hint->activeInHierarchy());
    EXPECT_TRUE(bar.button_hint->GetComponent<engine::Button>()->interactable());

    bar.Hint();
    HintManager::Instance()->ConsumptionHeartAddHint();
    Frames(2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CoinsAmount"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HaveHint" + id), 1) << "kept under the stage's ID";
    const auto pictures = engine::FindObjectsOfType<HintPicture>();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->lines, std::vector<HintLine>{first});

    UserStageManager::Ensure()->MoveToEditorScene(true, "NoSuchStage0", "Gone", stage3["objects"], 0, 0, 3);
    FramesUntilScene("Editor");
    Settle();
    StageEdditorManager::Instance->ActivateStageObjs();
    Frames(2);
    EXPECT_TRUE(StageEdditorManager::Instance->hintLines().empty());
    ButtonScript& second = *Cleaver2DDemoManager::Instance->Buttons->GetComponent<ButtonScript>();
    EXPECT_TRUE(second.button_hint->activeInHierarchy());
    EXPECT_FALSE(second.button_hint->GetComponent<engine::Button>()->interactable());
    EXPECT_TRUE(engine::FindObjectsOfType<HintPicture>(true).empty());
}

// Somebody else's stage can be reported once, with a reason; a failure keeps the reasons open
// and says so; the player's own stage offers no report at all.
TEST_F(PublishedPlayTest, AnothersStageIsReportedOnceAndOnesOwnNever) {
    Open();
    Settle();
    StageReporter& reporter = *StageReporter::Instance;
    ASSERT_TRUE(reporter.reportButton->activeSelf());

    StartServer();
    server->Stop();
    reporter.OpenReasons();
    reporter.Report("spam");
    Settle();
    EXPECT_TRUE(reporter.reasonPanel->activeSelf()) << "the reasons stay for another try";
    EXPECT_NE(reporter.problemText->text(), "");
    EXPECT_TRUE(reporter.reportButton->activeSelf());
    EXPECT_FALSE(StageReporter::AlreadyReported(id));

    StartServer();
    Connect();
    StageEdditorManager::Instance->BackButtonPressed();
    EXPECT_FALSE(reporter.reasonPanel->activeSelf()) << "the back key closes the reasons first";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Editor");
    reporter.OpenReasons();
    reporter.Report("spam");
    Settle();
    EXPECT_FALSE(reporter.reasonPanel->activeSelf());
    EXPECT_FALSE(reporter.reportButton->activeSelf());
    EXPECT_GT(reporter.thanksToast->alpha(), 0.0f);
    EXPECT_TRUE(StageReporter::AlreadyReported(id));

    Open();
    Settle();
    EXPECT_FALSE(StageReporter::Instance->reportButton->activeSelf()) << "once per stage";

    const json own = Call("POST", "/v1/releases",
                          {{"title", "Mine"},
                           {"StageInfoList", stage3["objects"]},
                           {"possibleCut", stage3["possibleCut"]},
                           {"solution", stage3["solution"]}},
                          GameToken());
    ASSERT_TRUE(own.contains("objectId")) << own.dump();
    id = own["objectId"];
    Open();
    Settle();
    EXPECT_FALSE(StageReporter::Instance->reportButton->activeSelf()) << "nothing to report of one's own";
}

// The author's own draft records nothing when its player leaves.
TEST_F(PublishedPlayTest, LeavingADraftRecordsNothing) {
    UserStageManager::Ensure()->MoveToEditorScene(false, "", "No Title", stage3["objects"], 0, 0, 3);
    FramesUntilScene("Editor");
    log.Clear();
    StageEdditorManager::Instance->BackButtonPressed();
    EXPECT_TRUE(log.Contains("リリースされてないからファボチェックなし"));
    Settle();
    EXPECT_FALSE(log.Contains("PlayedCountUp_CurrentStage セーブ成功"));
}

}  // namespace
}  // namespace game
