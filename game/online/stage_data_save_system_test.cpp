/*
 * Runs the saving half of the online client against a server and checks both sides of each write.
 * A record test puts a stage in the browser's currentStage through Open, starts one operation,
 * calls Settle so that its answer is delivered, then looks at the log, the browser's panels and
 * the server's own record fetched with Call. The order matters: the operations read the opened
 * stage, and a successful save clears it, so a test opens a stage again before its next save. The
 * day count and the record reader are checked first, without a server.
 */
#include "game/online/stage_data_save_system.hpp"

#include <fstream>
#include <string>

#include "game/scenes/content_folder.hpp"
#include "tests/support/online_rig.hpp"

namespace game {
namespace {

// The base date itself is day 0, so the result counts the days gone by and not the days touched.
TEST(StageDataSaveSystemDaysTest, DaysCountFromTheFirstOfJanuary2017) {
    struct Case {
        int year, month, day, expected;
    };
    // The later dates cross leap days: 1 March 2020 is 3 * 365 = 1095 days for 2017 to 2019, plus
    // 31 for January and 29 for February, which makes 1155. 1 January 2027 is 10 * 365 plus the
    // leap days of 2020 and 2024, which makes 3652.
    for (Case c : {Case{2017, 1, 1, 0},
                   {2017, 1, 2, 1},
                   {2017, 1, 31, 30},
                   {2018, 1, 1, 365},
                   {2020, 3, 1, 1155},
                   {2027, 1, 1, 3652}}) {
        EXPECT_EQ(StageDataSaveSystem::DaysFromBase(c.year, c.month, c.day), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

// A field of the wrong type or out of range must read just like a missing one, so a malformed
// record still makes a card and does not throw.
TEST(StageDataSaveSystemRecordTest, AMissingOrWrongFieldReadsAsItsDefault) {
    OnlineStageRecord bare = StageDataSaveSystem::RecordFromJson({{"objectId", "abc"}});
    EXPECT_EQ(bare.objectId, "abc");
    EXPECT_EQ(bare.userName, "No Name");
    EXPECT_EQ(bare.title, "No Title");
    EXPECT_EQ(bare.possibleCut, 10);
    EXPECT_EQ(bare.played, 0);
    EXPECT_FALSE(bare.isReleased);
    EXPECT_TRUE(bare.layout.is_null());

    // Each field is wrong in its own way: an empty name, a number as title, a count far beyond
    // int, a negative count, a count given as text, a number for a boolean and an object where the
    // layout must be an array. Only possibleCut is valid, which shows that bad neighbours do not
    // spoil a good field.
    OnlineStageRecord odd = StageDataSaveSystem::RecordFromJson(nlohmann::json::parse(R"({
        "objectId": "x", "shareName": "", "title": 7, "count_Played": 1e300, "count_Completed": -4,
        "count_Fovorite": "3", "isReleased": 1, "StageInfoList": {}, "possibleCut": 3})"));
    EXPECT_EQ(odd.userName, "No Name");
    EXPECT_EQ(odd.title, "No Title");
    EXPECT_EQ(odd.played, 0);
    EXPECT_EQ(odd.completed, 0);
    EXPECT_EQ(odd.favourites, 0);
    EXPECT_FALSE(odd.isReleased);
    EXPECT_TRUE(odd.layout.is_null());
    EXPECT_EQ(odd.possibleCut, 3);
}

// The first built-in stage: its objects, its budget and the cut that clears it.
struct StageFile {
    // The stage's "objects" array, which is what the save calls take as the layout.
    nlohmann::json layout;
    int possibleCut = 0;
    nlohmann::json solution;
};

// Reads the stage from the content folder at each call, so a test may change its copy. A file that
// is absent or not JSON makes parse throw, and a possibleCut that is not a number makes get throw,
// which fails the test at once.
StageFile FirstStage() {
    std::ifstream in(ContentFolder() + "/stages/1.json");
    nlohmann::json file = nlohmann::json::parse(in);
    return {file["objects"], file["possibleCut"].get<int>(), file["solution"]};
}

// The opened stage, field by field.
struct Opened : OnlineStage {
    // Each setter returns Opened& and not OnlineStage&, so the calls chain in one expression. The
    // temporary lives until that expression ends, and Open takes its OnlineStage part by value
    // before then.
    Opened& With_id(std::string v) {
        id = std::move(v);
        return *this;
    }
    Opened& With_title(std::string v) {
        title = std::move(v);
        return *this;
    }
    Opened& With_layout(nlohmann::json v) {
        layout = std::move(v);
        return *this;
    }
    Opened& With_isReleased(bool v) {
        isReleased = v;
        return *this;
    }
    Opened& With_countPlayed(int v) {
        countPlayed = v;
        return *this;
    }
    Opened& With_countCompleted(int v) {
        countCompleted = v;
        return *this;
    }
    Opened& With_possibleCut(int v) {
        possibleCut = v;
        return *this;
    }
    Opened& With_solution(nlohmann::json v) {
        solution = std::move(v);
        return *this;
    }
};

class StageRecordsTest : public OnlineTest {
protected:
    // The base fixture has to be set up first, since signing up already needs what it prepares.
    // Every test in this group therefore begins with a session.
    void SetUp() override {
        OnlineTest::SetUp();
        SignUpGame();
    }
    // Replaces the whole opened stage, so a field a test leaves unset has its default and not the
    // value of the stage before.
    void Open(OnlineStage stage) { Browser().currentStage = std::move(stage); }
    // The game's own stages as the server lists them.
    nlohmann::json Mine() { return Call("GET", "/v1/stages?query=mine", nullptr, GameToken())["results"]; }
    // Gives the rest of the first log line that begins with prefix, or an empty string when there
    // is none. An earlier save's line would win over a later one, so a test that wants a later ID
    // has to clear the log first.
    std::string IdAfter(const std::string& prefix) {
        for (const std::string& line : log.lines()) {
            if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
        }
        return "";
    }
};

// The two ways of saving differ in what they do with an ID that is already there: saving as new
// ignores it and adds a record, overwriting writes to that record alone.
TEST_F(StageRecordsTest, SaveNewTwiceMakesTwoRecordsAndOverwriteChangesOnlyItsOwn) {
    StageFile stage = FirstStage();
    Open(Opened().With_id("").With_title("Plank").With_possibleCut(3));
    StageDataSaveSystem::SaveStage_New(stage.layout);
    Settle();
    const std::string first = IdAfter("SaveStage_New セーブ成功object IDは");
    ASSERT_FALSE(first.empty());
    // Saving the same stage as new again is a second record; the first stays as it was.
    Open(Opened().With_id(first).With_title("Plank again").With_possibleCut(3));
    // The opened stage carries the first record's ID here, and the save must still not turn into
    // an overwrite.
    StageDataSaveSystem::SaveStage_New(stage.layout);
    Settle();
    ASSERT_EQ(Mine().size(), 2u);

    // The lines of the two saves go, so the ones matched below come from the overwrite.
    log.Clear();
    Open(Opened().With_id(first).With_title("Plank, mended").With_possibleCut(2));
    StageDataSaveSystem::SaveStage_Overwrite(stage.layout);
    Settle();
    EXPECT_TRUE(log.Contains("idは" + first));
    EXPECT_TRUE(log.Contains("Titleは" + std::string("Plank, mended")));
    EXPECT_TRUE(log.Contains("セーブ成功object IDは" + first));
    nlohmann::json record = Call("GET", "/v1/stages/" + first, nullptr, GameToken());
    EXPECT_EQ(record["title"], "Plank, mended");
    EXPECT_EQ(record["possibleCut"], 2);
    // Overwriting leaves the stage a draft with no plays; only a release publishes it.
    EXPECT_EQ(record["isReleased"], false);
    EXPECT_EQ(record["count_Played"], 0);
    // A success goes back to the browser, which forgets the opened stage.
    EXPECT_TRUE(Browser().currentStage.id.empty());
}

// An empty ID gives the overwrite no record to write to, so it passes the layout on to
// SaveStage_New. The log shows both steps, and one record is the result.
TEST_F(StageRecordsTest, OverwritingAStageWithoutAnIDSavesItAsNew) {
    Open(Opened().With_id("").With_title("Fresh"));
    StageDataSaveSystem::SaveStage_Overwrite(FirstStage().layout);
    Settle();
    EXPECT_TRUE(log.Contains("idは"));
    EXPECT_TRUE(log.Contains("SaveStage_Overwrite  stageIDなし"));
    EXPECT_TRUE(log.Contains("SaveStage_New"));
    EXPECT_EQ(Mine().size(), 1u);
}

// The same draft is released twice, first with a solution that fails and then with the one from
// the stage file. The first attempt must leave the draft as it was, so that the second can still
// succeed.
TEST_F(StageRecordsTest, AReleaseIsPublishedOnlyWhenItsSolutionClears) {
    StageFile stage = FirstStage();
    Open(Opened()
             .With_id("")
             .With_title("Draft")
             .With_layout(stage.layout)
             .With_possibleCut(stage.possibleCut));
    StageDataSaveSystem::SaveStage_New(stage.layout);
    Settle();
    // The draft's ID is taken before the log is cleared, since both releases and the server
    // lookups need it.
    const std::string id = IdAfter("SaveStage_New セーブ成功object IDは");

    // A cut through empty air at the top of the stage does not bring the balls together.
    log.Clear();
    nlohmann::json miss =
        nlohmann::json::parse(R"([{"press": 40, "release": 60, "from": [-20, 30], "to": [-19, 30]}])");
    Open(Opened()
             .With_id(id)
             .With_title("Draft")
             .With_layout(stage.layout)
             .With_possibleCut(stage.possibleCut)
             .With_solution(miss));
    StageDataSaveSystem::ReleaseCurrentStage();
    // A release is given 30000 milliseconds to settle, where the plain saves use the default.
    Settle(std::chrono::milliseconds(30000));
    EXPECT_TRUE(log.Contains("publishできなかった"));
    EXPECT_TRUE(Browser().errorShown);
    // The text after the status comes from the server, so only the start of the line is compared.
    bool reasonLogged = false;
    for (const std::string& line : log.lines()) reasonLogged |= line.rfind("backend: status 422", 0) == 0;
    EXPECT_TRUE(reasonLogged);
    // The stage is still a draft, so it is fetched with its owner's token; after the release below
    // it is fetched without one.
    EXPECT_EQ(Call("GET", "/v1/stages/" + id, nullptr, GameToken())["isReleased"], false);

    log.Clear();
    // The flag still stands from the refused release and would hide whether the next one raises it
    // again.
    Browser().errorShown = false;
    Open(Opened()
             .With_id(id)
             .With_title("Proved")
             .With_layout(stage.layout)
             .With_possibleCut(stage.possibleCut)
             .With_solution(stage.solution));
    StageDataSaveSystem::ReleaseCurrentStage();
    Settle(std::chrono::milliseconds(30000));
    EXPECT_TRUE(log.Contains("セーブ成功object IDは" + id));
    EXPECT_FALSE(Browser().errorShown);
    nlohmann::json record = Call("GET", "/v1/stages/" + id);
    EXPECT_EQ(record["isReleased"], true);
    // The release also stores the title opened with it, so "Draft" becomes "Proved" in the same
    // step.
    EXPECT_EQ(record["title"], "Proved");
    EXPECT_EQ(record["possibleCut"], stage.possibleCut);
    EXPECT_EQ(record["day_Uploaded"], StageDataSaveSystem::daysTodayFromBase());
}

// Without an ID there is no draft to publish, so the one call has to create the record and publish
// it.
TEST_F(StageRecordsTest, ReleasingAStageNeverSavedCreatesAPublishedRecordWithCountsAtZero) {
    StageFile stage = FirstStage();
    Open(Opened()
             .With_id("")
             .With_title("Straight out")
             .With_layout(stage.layout)
             .With_possibleCut(stage.possibleCut)
             .With_solution(stage.solution));
    StageDataSaveSystem::ReleaseCurrentStage();
    Settle(std::chrono::milliseconds(30000));
    EXPECT_TRUE(log.Contains("初めて作ってそのままリリースする場合"));
    // This success line begins with the bare text, without the "SaveStage_New" that starts a
    // draft's line, so the prefix differs from the one used after saving a draft.
    const std::string id = IdAfter("セーブ成功object IDは");
    ASSERT_FALSE(id.empty());
    nlohmann::json record = Call("GET", "/v1/stages/" + id);
    EXPECT_EQ(record["isReleased"], true);
    EXPECT_EQ(record["count_Played"], 0);
    EXPECT_EQ(record["count_Completed"], 0);
    EXPECT_EQ(record["count_Fovorite"], 0);
}

// Follows one stage through three plays by the same player, with the favourite set, set again and
// taken back.
TEST_F(StageRecordsTest, PlaysClearsAndFavouritesAreCountedByTheServer) {
    StageFile stage = FirstStage();
    // Somebody else's published stage.
    const std::string author = SignUpOther("author01");
    // Published straight through the server's interface with the author's token, so the game under
    // test is a visitor and not the owner.
    nlohmann::json published = Call("POST", "/v1/releases",
                                    {{"title", "Theirs"},
                                     {"StageInfoList", stage.layout},
                                     {"possibleCut", stage.possibleCut},
                                     {"solution", stage.solution}},
                                    author);
    const std::string id = published["objectId"];
    ASSERT_FALSE(id.empty());

    // A stage never saved records nothing.
    Open(Opened().With_id(""));
    StageDataSaveSystem::PlayedCountUp_CurrentStage(true, false, false);
    // No Settle comes before this check: the call writes the line and returns without waiting for
    // an answer.
    EXPECT_TRUE(log.Contains("まだidがない PlayedCountUp_CurrentStage"));

    // The counts the browser loaded do not matter: the server's own counts make the rate.
    Open(Opened().With_id(id).With_isReleased(true).With_countPlayed(50).With_countCompleted(0));
    // With the loaded counts the rate would be 1 clear in 51 plays; the server has 1 in 1, hence
    // the 1.0 below.
    StageDataSaveSystem::PlayedCountUp_CurrentStage(true, true, false);
    Settle();
    EXPECT_TRUE(log.Contains("PlayedCountUp_CurrentStage セーブ成功"));
    nlohmann::json record = Call("GET", "/v1/stages/" + id);
    EXPECT_EQ(record["count_Played"], 1);
    EXPECT_EQ(record["count_Completed"], 1);
    EXPECT_EQ(record["count_Fovorite"], 1);
    EXPECT_DOUBLE_EQ(record["percent_Completed"].get<double>(), 1.0);
    EXPECT_EQ(Browser().favoIDList, std::vector<std::string>{id});

    // A second favourite from the same player changes nothing; a failed play halves the rate.
    StageDataSaveSystem::PlayedCountUp_CurrentStage(false, true, false);
    Settle();
    record = Call("GET", "/v1/stages/" + id);
    EXPECT_EQ(record["count_Played"], 2);
    EXPECT_EQ(record["count_Fovorite"], 1);
    EXPECT_DOUBLE_EQ(record["percent_Completed"].get<double>(), 0.5);

    // Un-favourited on a later visit: back where it started, and out of both lists.
    StageDataSaveSystem::PlayedCountUp_CurrentStage(true, false, true);
    Settle();
    record = Call("GET", "/v1/stages/" + id);
    EXPECT_EQ(record["count_Fovorite"], 0);
    EXPECT_TRUE(Browser().favoIDList.empty());
    // The browser's list was checked just above; this reads the account stored on the server, so
    // the two cannot drift apart unnoticed.
    nlohmann::json me = Call("GET", "/v1/users/me", nullptr, GameToken());
    EXPECT_TRUE(me["FavoriteStageIDList"].empty());
}

// A refused write has to leave three things intact: the server's record, the stage open in the
// editor and the session.
TEST_F(StageRecordsTest, AFailedWriteShowsTheErrorPanelLogsInAgainAndLosesNothingStored) {
    // Overwriting somebody else's draft is refused by the server.
    const std::string other = SignUpOther("author02");
    // A draft belongs to the account whose token created it, here the other player's.
    nlohmann::json draft =
        Call("POST", "/v1/stages", {{"title", "Not yours"}, {"StageInfoList", FirstStage().layout}}, other);
    const std::string id = draft["objectId"];
    Open(Opened().With_id(id).With_title("Mine now"));
    StageDataSaveSystem::SaveStage_Overwrite(FirstStage().layout);
    Settle();
    EXPECT_TRUE(Browser().errorShown);
    EXPECT_FALSE(Browser().loadingShown);
    // The error path logs in again in the background.
    EXPECT_TRUE(log.Contains("ログインに成功！"));
    // The log-in must be the one that does not load the player's own list, as that would replace
    // what the browser shows behind the error panel.
    EXPECT_FALSE(log.Contains("LoadMyStageList Succeeded"));
    // The editor's stage is still open to try again.
    EXPECT_EQ(Browser().currentStage.id, id);
    // Read with the other player's token, since the stage is that player's draft.
    EXPECT_EQ(Call("GET", "/v1/stages/" + id, nullptr, other)["title"], "Not yours");
}

}  // namespace
}  // namespace game
