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
#include "game/editor/cleaed_editor_manager.hpp"
#include "game/editor/stage_eddtor_manager.hpp"
#include "game/online/favorite_manager.hpp"
#include "game/online/user_stage_manager.hpp"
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

    void FramesUntilScene(const std::string& name) {
        for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene().name() != name; ++i) Frames(1);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), name);
        Frames(2);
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
