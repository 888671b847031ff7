/*
 * Checks the clear-rate text, the parsing of typed stage IDs and the stage browser screen running
 * against a test server. The scene tests mostly publish stages first, call Open, then drive the
 * browser through its methods and call Settle before reading cards, markers, panels or the active
 * scene. The log shows which loads the browser started, so several tests count its lines from the
 * last Clear onwards.
 */
#include "game/scenes/user_stage_scene.hpp"

#include <fstream>
#include <string>
#include <vector>

#include "backend/store/store.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/system_language.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/online/clear_rate.hpp"
#include "game/online/stage_info_script.hpp"
#include "game/online/user_stage_manager.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/shell/back_key_routing.hpp"
#include "tests/support/online_rig.hpp"

namespace game {
namespace {

using StageType = UserStageManager::StageType;

TEST(ClearRateText, ShowsARateOnlyOnceFivePlayersPlayedAndNeverAboveAHundred) {
    using engine::SystemLanguage;
    struct Case {
        int players;
        int clearers;
        SystemLanguage language;
        std::string shown;
    };
    // The rows sit on both sides of the threshold: 4 clearers of 4 players still reads as new,
    // while 5 of 5 gives a rate. 2 of 6 is 33.3333 with four decimals. The German and French rows
    // expect a decimal comma and a no-break space before the sign, so an ordinary space there
    // would fail the comparison.
    const std::vector<Case> cases = {
        {0, 0, SystemLanguage::English, "New"},
        {4, 4, SystemLanguage::English, "New"},
        {4, 1, SystemLanguage::Japanese, "新作"},
        {5, 5, SystemLanguage::English, "100.0000%"},
        {5, 0, SystemLanguage::English, "0.0000%"},
        {6, 2, SystemLanguage::English, "33.3333%"},
        {6, 2, SystemLanguage::Japanese, "33.3333%"},
        {6, 2, SystemLanguage::German, "33,3333\u00A0%"},
        {7, 1, SystemLanguage::French, "14,2857\u00A0%"},
        // More clearers than players is a server's fault; the card still says at most 100 %.
        {5, 9, SystemLanguage::English, "100.0000%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClearRateText(c.players, c.clearers, c.language), c.shown)
            << c.players << " players, " << c.clearers << " clearers";
    }
}

TEST(StageIDFromInput, TrimsAndAcceptsOnlyTheShapeOfAnID) {
    // An accepted ID has sixteen letters and digits, and an empty result means refused. The
    // refused rows are fifteen characters, seventeen, a space in the middle, and sixteen
    // characters with a quote or a percent sign among them. Whitespace is dropped at the ends
    // only.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Ab3dEf6hIj9kLm2N", "Ab3dEf6hIj9kLm2N"},
        {"  Ab3dEf6hIj9kLm2N\t\n", "Ab3dEf6hIj9kLm2N"},
        {"", ""},
        {"   ", ""},
        {"Ab3dEf6hIj9kLm2", ""},
        {"Ab3dEf6hIj9kLm2NX", ""},
        {"Ab3dEf6h Ij9kLm2N", ""},
        {"Ab3dEf6hIj9kLm2'", ""},
        {"Ab3dEf6hIj9kLm%2", ""},
    };
    for (const auto& [typed, id] : cases) EXPECT_EQ(UserStageManager::StageIDFromInput(typed), id) << typed;
}

// Runs the screen with two accounts: the game's own player, and an author whose stages therefore
// stay off the own tab.
class UserStageSceneTest : public OnlineTest {
protected:
    // Layout, possibleCut and solution are read from the same stage file, so they belong together;
    // Publish sends them unchanged and varies only the title and the account.
    nlohmann::json layout;
    int possibleCut = 0;
    nlohmann::json solution;
    std::string author;
    // Set by Open. The manager outlives the scene, which is why tests go on reading it after the
    // Editor or Home has loaded.
    UserStageManager* browser = nullptr;

    void SetUp() override {
        OnlineTest::SetUp();
        std::ifstream in(ContentFolder() + "/stages/1.json");
        nlohmann::json file = nlohmann::json::parse(in);
        layout = file["objects"];
        possibleCut = file["possibleCut"];
        solution = file["solution"];
        RegisterUserStageScene(runtime);
        runtime.RegisterScene("Home", [](engine::Scene&) { engine::GameObject::Create("HomeStandIn"); });
        runtime.RegisterScene("Editor", [](engine::Scene&) { engine::GameObject::Create("EditorStandIn"); });
        SignUpGame();
        author = SignUpOther("author01");
    }
    // Publish what the first lists should contain before calling this. A failed ASSERT here leaves
    // only this helper, not the test that called it.
    void Open() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("UserStage"));
        Frames(2);
        browser = UserStageManager::Instance();
        ASSERT_TRUE(browser);
        // Setup2nd waits a second before it loads the player's own stages.
        Wait(1.1f);
        Settle();
        // Opening the screen loads lists of its own; clearing the log here leaves only what the
        // test causes afterwards.
        log.Clear();
    }
    // An empty token publishes as the author. The check is an EXPECT because a fatal assertion
    // needs a function returning void; on failure the ID comes back empty.
    std::string Publish(const std::string& title, const std::string& token = "") {
        nlohmann::json record = Call("POST", "/v1/releases",
                                     {{"title", title},
                                      {"StageInfoList", layout},
                                      {"possibleCut", possibleCut},
                                      {"solution", solution}},
                                     token.empty() ? author : token);
        EXPECT_TRUE(record.contains("objectId")) << record.dump();
        return record.value("objectId", "");
    }
    // Records one play. The favorite value stays "none", so plays made here leave a card's
    // favourite count at 0.
    void Play(const std::string& id, const std::string& token, bool completed) {
        int status = 0;
        Call("POST", "/v1/stages/" + id + "/plays", {{"completed", completed}, {"favorite", "none"}}, token,
             &status);
        ASSERT_EQ(status, 200);
    }
    // The cells in the order ShowStageData fills them.
    std::vector<StageInfoScript*> Cells() const {
        // Walks content, page, row, slot and cell, depth first, so index 0 is the first cell of
        // the first page. The pointers are not owned and last only as long as the cells, so take
        // them again after a scene change.
        std::vector<StageInfoScript*> cells;
        for (engine::Transform* page : browser->stageContentTra->transform().children())
            for (engine::Transform* row : page->children())
                for (engine::Transform* slot : row->children())
                    for (engine::Transform* cell : slot->children())
                        cells.push_back(cell->gameObject().GetComponent<StageInfoScript>());
        return cells;
    }
    // An unset reference counts as hidden, so a false result alone does not prove that the control
    // exists.
    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeSelf();
    }
    static std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }
};

TEST_F(UserStageSceneTest, ACardShowsItsStageAndCallsItNewUntilFiveDistinctPlayersPlayedIt) {
    // The expected "New" and "No Name" depend on the language, so it is fixed for this test and
    // released at the end.
    engine::SetSystemLanguageForTests(engine::SystemLanguage::English);
    const std::string id = Publish("Tilt");
    // The author retrying many times is still one player.
    for (int i = 0; i < 6; ++i) Play(id, author, i == 0);
    std::vector<std::string> players;
    for (int i = 0; i < 3; ++i) players.push_back(SignUpOther("player0" + std::to_string(i)));
    // Nine plays now exist, six by the author and three by others, but only four distinct players.
    // Two of them cleared it: the author on the first try and the first of the three.
    for (int i = 0; i < 3; ++i) Play(id, players[i], i == 0);
    Open();
    browser->GetStageList_New();
    Settle();
    StageInfoScript* card = Cells()[0];
    EXPECT_EQ(card->ObjectID, id);
    EXPECT_EQ(card->titleText->text(), "Tilt");
    EXPECT_EQ(card->userNameText->text(), "No Name");
    EXPECT_EQ(card->playText->text(), "9");
    EXPECT_EQ(card->favoText->text(), "0");
    EXPECT_TRUE(Shown(card->publishedObj));
    EXPECT_FALSE(Shown(card->inEditObj));
    EXPECT_FALSE(Shown(card->noData));
    EXPECT_EQ(card->percentText->text(), "New") << "four distinct players";

    // The fifth distinct player crosses the threshold without clearing, which makes the rate 2 of
    // 5.
    Play(id, SignUpOther("player05"), false);
    // Pressing the current tab again asks nothing, so the test leaves the tab and returns to make
    // the browser fetch the new numbers.
    browser->GetMyStageList();
    browser->GetStageList_New();
    Settle();
    // Two of five players cleared it, however many plays the author made.
    EXPECT_EQ(Cells()[0]->percentText->text(), "40.0000%");
    engine::SetSystemLanguageForTests(std::nullopt);
}

TEST_F(UserStageSceneTest, FewerRecordsThanCellsLeaveEmptyCellsWithThePlusSignOnlyOnTheOwnTab) {
    Publish("one");
    Publish("two");
    Open();
    browser->GetStageList_New();
    Settle();
    std::vector<StageInfoScript*> cells = Cells();
    // Two records fill cells 0 and 1; cell 2 must exist to be the first empty one.
    ASSERT_GT(cells.size(), 3u);
    EXPECT_FALSE(Shown(cells[1]->noData));
    EXPECT_TRUE(Shown(cells[2]->noData));
    EXPECT_FALSE(Shown(cells[2]->plusImage));
    // An empty cell away from the own tab does nothing when tapped.
    cells[2]->LoadStage();
    Frames(3);
    EXPECT_EQ(Scene(), "UserStage");

    // Both stages belong to the author, so the game's own player has none and even cell 0 is empty
    // here. Tapping it starts a new stage: the Editor opens with no ID and the default title.
    browser->GetMyStageList();
    Settle();
    cells = Cells();
    EXPECT_TRUE(Shown(cells[0]->noData));
    EXPECT_TRUE(Shown(cells[0]->plusImage));
    cells[0]->LoadStage();
    Settle();
    EXPECT_EQ(Scene(), "Editor");
    EXPECT_TRUE(browser->CurrentStageID.empty());
    EXPECT_EQ(browser->CurrentStageTitle, "No Title");
}

TEST_F(UserStageSceneTest, PressingTheCurrentTabAgainAsksNothing) {
    Publish("one");
    Open();
    browser->GetStageList_New();
    Settle();
    ASSERT_EQ(log.Count("loadStageList_New"), 1);
    browser->GetStageList_New();
    // Checked before Settle, when a request just sent would still be outstanding.
    EXPECT_EQ(OnlineConnection::Client()->Outstanding(), 0u);
    Settle();
    EXPECT_EQ(log.Count("loadStageList_New"), 1);
    EXPECT_EQ(browser->CurrentStageType, StageType::NEW);
    // Each tab shows its own marker, and only that one.
    for (int i = 0; i < UserStageManager::kStageTypes; ++i)
        EXPECT_EQ(Shown(browser->SelectedMarks[i]), i == static_cast<int>(StageType::NEW)) << i;
    // A filter already chosen asks nothing either; another one asks for the ranking at once.
    browser->GetStageList_Rank();
    Settle();
    log.Clear();
    // These two repeat the filters the browser starts with, so neither may send a request; WEEK
    // below is a real change.
    browser->ChangeRankType(static_cast<int>(UserStageManager::RankType::ALL));
    browser->ChangeIsPlayRank(false);
    EXPECT_EQ(OnlineConnection::Client()->Outstanding(), 0u);
    browser->ChangeRankType(static_cast<int>(UserStageManager::RankType::WEEK));
    Settle();
    EXPECT_EQ(log.Count("loadStageList_Rank"), 1);
    EXPECT_EQ(browser->CurrentRankType, UserStageManager::RankType::WEEK);
    EXPECT_EQ(Cells()[0]->Title, "one");
}

TEST_F(UserStageSceneTest, AnAnswerForATabLeftBehindIsDroppedNotShownUnderTheNextOne) {
    Publish("ranked");
    Open();
    // The ranking is asked for, then the favourites (none, so answered at once) before it answers.
    browser->GetStageList_Rank();
    browser->GetStageList_Favo();
    Settle();
    EXPECT_EQ(browser->CurrentStageType, StageType::FAVORITE);
    EXPECT_TRUE(browser->StageDataList.empty());
    EXPECT_TRUE(Shown(Cells()[0]->noData));
    // The logged text says that one record was found. The ranking would have returned exactly one,
    // so a count of zero shows that its late answer was not processed.
    EXPECT_EQ(log.Count("1個のデータがあった"), 0);

    // The own tab fetches the player first; a tab pressed meanwhile keeps the grid.
    browser->GetMyStageList();
    browser->GetStageList_New();
    Settle();
    EXPECT_EQ(browser->CurrentStageType, StageType::NEW);
    ASSERT_EQ(browser->StageDataList.size(), 1u);
    EXPECT_EQ(browser->StageDataList[0].title, "ranked");
    // Loading the own stages is the second step, after the player has been fetched. Its absence
    // from the log shows that the chain stopped once another tab was pressed.
    EXPECT_FALSE(log.Contains("loadMyStageListFromIDList"));
}

TEST_F(UserStageSceneTest, TheSearchPanelChecksTheIDAndTheBackKeyClosesOnlyThePanel) {
    const std::string id = Publish("found");
    Open();
    browser->OpenSearchPanel();
    ASSERT_TRUE(Shown(browser->searchPanel));
    BackKeyRouting::Route("UserStage");
    Frames(2);
    EXPECT_FALSE(Shown(browser->searchPanel));
    EXPECT_EQ(Scene(), "UserStage");

    browser->OpenSearchPanel();
    // Typing only stores the text. The shape is checked when the search starts, and a refusal
    // keeps the panel open with a message and sends nothing.
    browser->InputSearchID("not an id");
    EXPECT_EQ(browser->inputSearchIDText->text(), "not an id");
    browser->GetStageList_Search();
    EXPECT_EQ(OnlineConnection::Client()->Outstanding(), 0u);
    EXPECT_TRUE(Shown(browser->searchPanel));
    EXPECT_FALSE(browser->searchMessageText->text().empty());
    EXPECT_FALSE(log.Contains("loadStageList_Search"));

    browser->InputSearchID("  " + id + " ");
    browser->GetStageList_Search();
    Settle();
    EXPECT_FALSE(Shown(browser->searchPanel));
    EXPECT_EQ(browser->CurrentStageType, StageType::SEARCH);
    ASSERT_EQ(browser->StageDataList.size(), 1u);
    EXPECT_EQ(Cells()[0]->ObjectID, id);

    // The clear-rate band: its text follows the choice.
    browser->OpenSearchPanel();
    browser->ChangeLevelIndex_Search(2);
    EXPECT_EQ(browser->levelPercentText->text(), "30%~50%");
    // The first back key closes the panel opened above; with no panel left, the second leaves for
    // Home.
    BackKeyRouting::Route("UserStage");
    Frames(2);
    BackKeyRouting::Route("UserStage");
    Frames(30);
    EXPECT_EQ(Scene(), "Home");
}

TEST_F(UserStageSceneTest, BackFromTheEditorTheTabLeftShowsItsGridAndMarkersWithoutAskingAgain) {
    Publish("kept");
    Open();
    browser->GetStageList_Rank();
    Settle();
    Cells()[0]->LoadStage();
    Settle();
    ASSERT_EQ(Scene(), "Editor");
    EXPECT_EQ(browser->CurrentStageTitle, "kept");
    log.Clear();
    browser->BackToUserStageScene();
    Settle();
    // Waits past the one-second delay in Setup2nd, so the missing own-stage load below is a real
    // absence and not merely one that has yet to happen.
    Wait(1.1f);
    Settle();
    ASSERT_EQ(Scene(), "UserStage");
    EXPECT_EQ(browser->CurrentStageType, StageType::RANK);
    EXPECT_EQ(log.Count("loadStageList_Rank"), 0);
    EXPECT_FALSE(log.Contains("loadMyStageListFromIDList"));
    // The manager has now been handed controls by two visits; a larger count would mean that marks
    // of the destroyed scene were kept.
    ASSERT_EQ(browser->SelectedMarks.size(), static_cast<size_t>(UserStageManager::kStageTypes));
    for (int i = 0; i < UserStageManager::kStageTypes; ++i) {
        EXPECT_EQ(Shown(browser->SelectedMarks[i]), i == static_cast<int>(StageType::RANK)) << i;
        EXPECT_EQ(browser->CategoryButtons[i]->color().a,
                  i == static_cast<int>(StageType::RANK) ? 1.0f : 0.5f);
    }
    EXPECT_EQ(Cells()[0]->Title, "kept");
    EXPECT_TRUE(Shown(browser->rankFilters));

    // Back on the own tab the player's stages load again after a second.
    browser->GetMyStageList();
    Settle();
    // The own list is empty, so this tap opens the Editor for a new stage, just to have somewhere
    // to come back from.
    Cells()[0]->LoadStage();
    Settle();
    log.Clear();
    browser->BackToUserStageScene();
    Settle();
    Wait(1.1f);
    Settle();
    EXPECT_TRUE(log.Contains("loadMyStageListFromIDList"));
}

TEST_F(UserStageSceneTest, AnEmptyDisplayNameIsStoredAndShownAsNoName) {
    Open();
    // The back key while typing ends the typing, which names the player, and stays on the screen.
    browser->myNameInputField->ActivateInputField();
    browser->myNameInputField->setText("Ren");
    BackKeyRouting::Route("UserStage");
    Settle();
    EXPECT_EQ(Scene(), "UserStage");
    EXPECT_EQ(browser->MyShareName(), "Ren");
    browser->ChangeMyName("Aki");
    Settle();
    EXPECT_EQ(browser->myNamePlaceholder->text(), "Aki");
    EXPECT_EQ(Call("GET", "/v1/users/me", nullptr, GameToken())["shareName"], "Aki");
    // The field itself stays empty while "No Name" is stored on the server and shown through the
    // placeholder.
    browser->myNameInputField->setText("");
    browser->ChangeMyName("");
    Settle();
    EXPECT_EQ(browser->MyShareName(), "No Name");
    EXPECT_EQ(browser->myNamePlaceholder->text(), "No Name");
    EXPECT_TRUE(browser->myNameInputField->text().empty());
    EXPECT_EQ(Call("GET", "/v1/users/me", nullptr, GameToken())["shareName"], "No Name");
}

TEST_F(UserStageSceneTest, ABrokenLayoutStillShowsItsCardAndAHiddenStageSaysWhy) {
    Open();
    // One layout entry starts with text, one has only two numbers, and one holds 999 and 1e300,
    // which is beyond the range of a float. The card and the Editor must still open.
    nlohmann::json broken = {{"objectId", "Ab3dEf6hIj9kLm2N"},
                             {"title", "broken"},
                             {"isReleased", false},
                             {"hidden", true},
                             {"hiddenReason", "spam"},
                             {"StageInfoList", {{"x", 1}, {1, 2}, {999, 0, 0, 0, 0, 0, 0, 0, 1e300, 1}}}};
    // Puts the record straight into the browser's data, so no server has to accept this layout.
    StageDataSaveSystem::setStageData(nlohmann::json::array({broken}));
    Frames(2);
    StageInfoScript* card = Cells()[0];
    EXPECT_EQ(card->titleText->text(), "broken");
    EXPECT_TRUE(Shown(card->inEditObj));
    EXPECT_TRUE(Shown(card->hiddenObj));
    EXPECT_NE(card->hiddenText->text().find("spam"), std::string::npos);
    card->LoadStage();
    Settle();
    EXPECT_EQ(Scene(), "Editor");
    EXPECT_EQ(browser->CurrentStageTitle, "broken");
}

TEST_F(UserStageSceneTest, AStageModerationHidShowsItsAuthorWhyAndLeavesEveryoneElsesLists) {
    engine::SetSystemLanguageForTests(engine::SystemLanguage::English);
    const std::string id = Publish("rude title", GameToken());
    // Hides the stage through a store opened on the server's database file, not through a web
    // call.
    auto store = backend::store::Store::Open((folder.path() / "server.sqlite3").string(), 1);
    ASSERT_EQ(store->HideStage(id, "insults in the title", 1), backend::store::ModerationOutcome::Done);
    Open();
    browser->GetStageList_New();
    Settle();
    // The new list leaves the stage out even though the player asking is its author; only the own
    // tab still shows it, with the reason.
    EXPECT_TRUE(browser->StageDataList.empty());

    browser->GetMyStageList();
    Settle();
    StageInfoScript* card = Cells()[0];
    ASSERT_EQ(card->ObjectID, id);
    EXPECT_TRUE(Shown(card->hiddenObj));
    EXPECT_EQ(card->hiddenText->text(), "Hidden by moderation: insults in the title");
    engine::SetSystemLanguageForTests(std::nullopt);
}

TEST_F(UserStageSceneTest, AServerThatIsDownShowsTheErrorPanelWhoseOKGoesHome) {
    Open();
    // Stopped only after Open, so the screen loads normally and the failure belongs to the tab
    // press.
    server->Stop();
    browser->GetStageList_New();
    Settle();
    EXPECT_TRUE(Shown(browser->errorPanel));
    browser->ErrorOK();
    Frames(30);
    EXPECT_EQ(Scene(), "Home");
}

}  // namespace
}  // namespace game
