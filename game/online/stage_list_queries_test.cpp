/*
 * Checks which stages each list query brings to the browser, and in which order. The fixture signs
 * up the game and a second player who publishes the stages. A test publishes and plays stages
 * through the server's interface, starts a StageDataSaveSystem query, calls Settle and compares
 * the titles in the browser's records. Those records are replaced only when a list arrives, so
 * without Settle a test would compare the list before.
 */
#include <fstream>
#include <string>
#include <vector>

#include "game/online/stage_data_save_system.hpp"
#include "game/scenes/content_folder.hpp"
#include "tests/support/online_rig.hpp"

namespace game {
namespace {

class StageListQueriesTest : public OnlineTest {
protected:
    // Built anew with the fixture for each test, before SetUp runs, so Publish can rely on it.
    nlohmann::json stage = BuiltInStage("1");
    std::string author;

    void SetUp() override {
        OnlineTest::SetUp();
        SignUpGame();
        author = SignUpOther("author01");
    }

    // A stage another player published; the server dates it with its own today.
    std::string Publish(const std::string& title, const std::string& token = "") {
        // An empty token stands for the author, so a test names a publisher only when it needs
        // another one.
        return Release(title, stage, token.empty() ? author : token);
    }
    // The first cleared of the played rounds are clears and the rest are failures. All of them
    // come from one player, which is enough for a ranking by plays.
    void Plays(const std::string& id, int played, int cleared) {
        for (int i = 0; i < played; ++i) {
            int status = 0;
            Call("POST", "/v1/stages/" + id + "/plays", {{"completed", i < cleared}, {"favorite", "none"}},
                 author, &status);
            ASSERT_EQ(status, 200);
        }
    }
    // One play each by players of their own: the band search rates a stage by its distinct
    // players, and only once five have played it.
    void PlayersPlay(const std::string& id, int players, int clearers) {
        for (int i = 0; i < players; ++i) {
            // The loop number keeps the players of one stage apart, and the start of the stage's
            // ID keeps those of two stages apart. With 10 players and 7 clearers, players 0 to 6
            // clear it and the rate is 0.7.
            const std::string player = SignUpOther("p" + id.substr(0, 8) + std::to_string(i));
            int status = 0;
            Call("POST", "/v1/stages/" + id + "/plays", {{"completed", i < clearers}, {"favorite", "none"}},
                 player, &status);
            // In a helper a failed ASSERT leaves only the helper; the test itself goes on and
            // reports the failure.
            ASSERT_EQ(status, 200);
        }
    }
    // The titles of what the last list delivered, in order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> titles;
        for (const OnlineStageRecord& r : Browser().records) titles.push_back(r.title);
        return titles;
    }
    using Titles = std::vector<std::string>;
};

// Today counts as the first day of a window. With today at 400 the week covers 394 to 400, so 394
// is in and 393 just out; the month goes back to 371 and takes all three.
TEST_F(StageListQueriesTest, TheRankingWindowsEndOnTodayAndReachBackTheirDays) {
    for (int day : {393, 394, 400}) {
        // Stages are dated by the server's own day, so it is started once for each upload day.
        StartServer(day);
        Publish("day " + std::to_string(day));
    }
    Connect();
    // The client sends its own idea of today with a ranking query, so it has to be set to the last
    // upload day as well.
    StageDataSaveSystem::TodayOverride = 400;
    // Plays order them: the newest is the most played.
    std::vector<std::pair<int, Titles>> cases = {{0, {"day 400"}},
                                                 {1, {"day 400", "day 394"}},
                                                 {2, {"day 400", "day 394", "day 393"}},
                                                 {3, {"day 400", "day 394", "day 393"}}};
    nlohmann::json all = Call("GET", "/v1/stages?query=new")["results"];
    // Three, two and one plays give every stage a different count, so the expected order never
    // depends on how ties are broken.
    for (const nlohmann::json& r : all)
        Plays(r["objectId"], r["title"] == "day 400" ? 3 : r["title"] == "day 394" ? 2 : 1, 0);
    for (auto& [rankType, expected] : cases) {
        // Each round must log its own lines; those of the round before would satisfy the checks
        // too.
        log.Clear();
        StageDataSaveSystem::LoadStageList_Rank(rankType, true);
        Settle();
        EXPECT_EQ(Shown(), expected) << "rank type " << rankType;
        EXPECT_TRUE(log.Contains("loadStageList_Rank"));
        EXPECT_TRUE(log.Contains("today : 400"));
        EXPECT_TRUE(log.Contains(std::to_string(expected.size()) + "個のデータがあった"));
    }
}

// Band 0 runs from 0.7 up, band 1 from 0.5 to 0.7 and band 2 from 0.3 to 0.5, with both ends
// included. A rate of 7 in 10 therefore shows in bands 0 and 1, and 5 in 10 in bands 1 and 2.
TEST_F(StageListQueriesTest, ASharedBandEdgeBelongsToBothBands) {
    const std::string seven = Publish("seven in ten");
    const std::string half = Publish("one in two");
    PlayersPlay(seven, 10, 7);
    PlayersPlay(half, 10, 5);
    // Played as often, they rank newest first.
    Connect();
    std::vector<std::pair<int, Titles>> cases = {
        {0, {"seven in ten"}}, {1, {"one in two", "seven in ten"}}, {2, {"one in two"}}, {3, {}}};
    for (auto& [band, expected] : cases) {
        // Rank type 3 has no window of days, so only the clear rate decides what is listed.
        StageDataSaveSystem::LoadStageList_Search(3, true, band);
        Settle();
        EXPECT_EQ(Shown(), expected) << "band " << band;
    }
}

TEST_F(StageListQueriesTest, SearchesMatchWholeNamesAndPublishedIDsOnly) {
    // The name is set before publishing, and the last check expects it on the listed record.
    Call("PUT", "/v1/users/me", {{"shareName", "Sawyer"}}, author);
    const std::string id = Publish("by Sawyer");
    // This stage exists on the server, so its absence from the ID search shows that drafts are
    // left out.
    nlohmann::json draft =
        Call("POST", "/v1/stages", {{"title", "unpublished"}, {"StageInfoList", stage["objects"]}}, author);
    Connect();
    struct Case {
        // The query is kept as a function so that it starts in the loop below. Started together,
        // all but the last would be dropped as no longer asked for.
        std::function<void()> query;
        Titles expected;
    };
    // The name containing "&query=new" has to be encoded into a single value; read as a parameter
    // of its own it could bring up the newest stages instead of none.
    std::vector<Case> cases = {
        {[] { StageDataSaveSystem::LoadStageList_SearchByName("Saw"); }, {}},
        {[] { StageDataSaveSystem::LoadStageList_SearchByName("Sawyer"); }, {"by Sawyer"}},
        {[] { StageDataSaveSystem::LoadStageList_SearchByName("sawyer"); }, {}},
        {[id] { StageDataSaveSystem::LoadStageList_Search(id); }, {"by Sawyer"}},
        {[draft] { StageDataSaveSystem::LoadStageList_Search(draft["objectId"].get<std::string>()); }, {}},
        // Text that looks like a query of its own is only a name.
        {[] { StageDataSaveSystem::LoadStageList_SearchByName("x' OR '1'='1&query=new"); }, {}},
        {[] { StageDataSaveSystem::LoadStageList_Favo({}); }, {}},
        {[] { StageDataSaveSystem::LoadStageList_New(); }, {"by Sawyer"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        cases[i].query();
        Settle();
        EXPECT_EQ(Shown(), cases[i].expected) << "case " << i;
    }
    // The records are those of the last case, the list of new stages.
    EXPECT_EQ(Browser().records.at(0).userName, "Sawyer");
    EXPECT_FALSE(Browser().errorShown);
}

// One stage more than the limit of 80 is saved, so the newest, s80, has to fall off the end.
TEST_F(StageListQueriesTest, TheOwnStagesAreTheOldestEightyDraftsIncluded) {
    for (int i = 0; i < 81; ++i) {
        int status = 0;
        Call("POST", "/v1/stages", {{"title", "s" + std::to_string(i)}, {"StageInfoList", stage["objects"]}},
             GameToken(), &status);
        ASSERT_EQ(status, 201);
        // Creation times are kept to the millisecond, and the server leaves the order of equal ones
        // open: one stage a millisecond at most keeps "oldest" meaningful.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Two requests follow each other here: the account is fetched first, and its answer starts the
    // query for the list.
    StageDataSaveSystem::LoadMyStageList();
    Settle();
    EXPECT_TRUE(log.Contains("LoadMyStageList Succeeded"));
    EXPECT_TRUE(log.Contains("80個のデータがあった"));
    Titles shown = Shown();
    ASSERT_EQ(shown.size(), 80u);
    EXPECT_EQ(shown.front(), "s0");
    EXPECT_EQ(shown.back(), "s79");
    EXPECT_FALSE(Browser().records.front().isReleased);
}

// Both queries start before any answer is delivered. The first would find one stage and the second
// finds none, so the counts in the log tell which answer was used.
TEST_F(StageListQueriesTest, OnlyTheListAskedForLastFillsTheBrowser) {
    Publish("only one");
    Connect();
    StageDataSaveSystem::LoadStageList_New();
    StageDataSaveSystem::LoadStageList_SearchByName("nobody");
    Settle();
    EXPECT_EQ(log.Count("0個のデータがあった"), 1);
    EXPECT_EQ(log.Count("1個のデータがあった"), 0);
    EXPECT_TRUE(Shown().empty());
}

// A list clears the browser only after a good answer has come, so a failed one leaves the old
// cards in place.
TEST_F(StageListQueriesTest, AFailedListShowsTheErrorPanelAndKeepsTheListShown) {
    Publish("kept");
    Connect();
    StageDataSaveSystem::LoadStageList_New();
    Settle();
    ASSERT_EQ(Shown(), Titles{"kept"});
    Connect();
    // With the server stopped the next query cannot be answered and takes the failure path.
    server->Stop();
    StageDataSaveSystem::LoadStageList_New();
    Settle();
    EXPECT_TRUE(log.Contains("えらー LoadMyStageList_New"));
    EXPECT_TRUE(Browser().errorShown);
    EXPECT_EQ(Shown(), Titles{"kept"});
}

}  // namespace
}  // namespace game
