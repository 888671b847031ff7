/*
 * Runs ReportStage and FetchSolution against a stage that another user has published. SetUp signs
 * up the game's user, then posts a release as author01 and keeps its id and solution. The tests
 * start their calls and run Settle before they look at what the callbacks stored.
 */
#include "game/online/player_stage_calls.hpp"

#include <fstream>
#include <map>

#include "game/scenes/content_folder.hpp"
#include "tests/support/online_rig.hpp"

namespace game {
namespace {

class PlayerStageCallsTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        SignUpGame();
        std::ifstream in(ContentFolder() + "/stages/1.json");
        const nlohmann::json file = nlohmann::json::parse(in);
        solution = file["solution"];
        // The stage needs another author, because a player's report of their own stage is refused
        // with 403.
        const std::string author = SignUpOther("author01");
        theirs = Call("POST", "/v1/releases",
                      {{"title", "Theirs"},
                       {"StageInfoList", file["objects"]},
                       {"possibleCut", file["possibleCut"]},
                       {"solution", solution}},
                      author)
                     .value("objectId", "");
        // An answer without an objectId reads as empty, so a failed release stops the test here
        // and not later in a confusing place.
        ASSERT_FALSE(theirs.empty());
    }

    nlohmann::json solution;
    std::string theirs;
};

TEST_F(PlayerStageCallsTest, AReportIsTakenOnceAndABadReasonOrUnknownStageFails) {
    // Two requests of the client may answer in either order, so each keeps its own status.
    std::map<std::string, int> statuses;
    auto report = [&](const std::string& id, const std::string& reason) {
        // The key is built now and held by value, since id and reason may be gone when the answer
        // comes; statuses is held by reference and outlives the Settle calls.
        PlayerStageCalls::ReportStage(id, reason,
                                      [&statuses, key = reason + " " + id](const OnlineAnswer& answer) {
                                          statuses[key] = answer.status;
                                      });
    };
    report(theirs, "broken");
    // The first report is settled on its own, so the "spam" one below is surely a repeat by the
    // same player, which still answers 200.
    Settle();
    report(theirs, "spam");
    report(theirs, "boring");
    report("NoSuchStage00000", "spam");
    Settle();
    EXPECT_EQ(statuses, (std::map<std::string, int>{{"broken " + theirs, 200},
                                                    {"spam " + theirs, 200},
                                                    {"boring " + theirs, 400},
                                                    {"spam NoSuchStage00000", 404}}));
    EXPECT_TRUE(log.Contains("ReportStage NoSuchStage00000 failed: status 404: no such stage"));
}

TEST_F(PlayerStageCallsTest, TheSolutionOfAPublishedStageComesAsItWasProved) {
    nlohmann::json fetched;
    // Starts at 0, so the 404 expected at the end also proves that the callback ran.
    int missing = 0;
    PlayerStageCalls::FetchSolution(theirs, [&](const OnlineAnswer& answer, const nlohmann::json& cuts) {
        EXPECT_TRUE(answer.ok());
        fetched = cuts;
    });
    PlayerStageCalls::FetchSolution("NoSuchStage00000",
                                    [&](const OnlineAnswer& answer, const nlohmann::json& cuts) {
                                        missing = answer.status;
                                        EXPECT_TRUE(cuts.is_null());
                                    });
    Settle();
    EXPECT_EQ(fetched, solution);
    EXPECT_EQ(missing, 404);
}

}  // namespace
}  // namespace game
