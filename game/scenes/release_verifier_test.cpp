/*
 * Runs the verifier on the game's own stage files and checks the verdicts. Request builds a
 * generous default request, and the tests then tighten one limit, the budget or the layout to
 * reach a particular exit of the replay. The last test runs several replays in parallel to show
 * that they do not disturb one another.
 */
#include "game/scenes/release_verifier.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "game/scenes/content_folder.hpp"

namespace game {
namespace {

using nlohmann::json;

// A file that cannot be opened makes the parse throw, which fails the test at once instead of
// yielding an empty stage.
json Stage(const std::string& name) {
    std::ifstream in(ContentFolder() + "/stages/" + name + ".json");
    return json::parse(in);
}

// Stage 3 of the game: one cut drops the ball onto the other.
json StageThree() {
    return Stage("3");
}

// The default layout is evaluated at each call that omits it, so stage 3 is read again and no test
// sees another's changes.
backend::ReplayRequest Request(const json& solution, int possibleCut,
                               const json& layout = StageThree()["objects"]) {
    backend::ReplayRequest request;
    request.layout = layout;
    request.possibleCut = possibleCut;
    request.solution = solution;
    // This comes to 1865 frames, of which 30 * 60 are thirty seconds at the replay's sixty frames
    // a second.
    request.frameLimit = 65 + 30 * 60;
    request.cpuSeconds = 30;
    return request;
}

TEST(ReleaseVerifier, ClearsWithTheStoredSolutionAndNotWithAMiss) {
    ReleaseVerifier verifier;
    engine::LogCapture log;
    const backend::ReplayVerdict cleared = verifier.Verify(Request(StageThree()["solution"], 3));
    EXPECT_TRUE(cleared.cleared) << cleared.reason;
    EXPECT_EQ(cleared.cutsUsed, 1);
    // A player's stage is no numbered stage: nothing reads a stage number from the replay's scene.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("数値変換エラー"), std::string::npos) << line;

    // The budget is the same as above, so the place of the stroke makes the difference, not the
    // number of cuts.
    const backend::ReplayVerdict missed = verifier.Verify(
        Request(json::parse(R"([{"press": 50, "release": 65, "from": [10, 30], "to": [12, 31]}])"), 3));
    EXPECT_FALSE(missed.cleared);
    EXPECT_FALSE(missed.reason.empty());
}

TEST(ReleaseVerifier, ASolutionNeedingMoreCutsThanTheBudgetIsRefused) {
    ReleaseVerifier verifier;
    // Stage 4 takes two cuts.
    const json four = Stage("4");
    // Guards the test's premise: with a one-cut solution, the budget of 1 below would be enough
    // and the refusal would prove nothing.
    ASSERT_EQ(four["solution"].size(), 2u);
    EXPECT_TRUE(verifier.Verify(Request(four["solution"], 2, four["objects"])).cleared);
    const backend::ReplayVerdict refused = verifier.Verify(Request(four["solution"], 1, four["objects"]));
    EXPECT_FALSE(refused.cleared);
    // The word comes from the failedOver exit, which tells this refusal from a replay that merely
    // ran out of frames.
    EXPECT_NE(refused.reason.find("failed"), std::string::npos) << refused.reason;
}

TEST(ReleaseVerifier, StopsAtItsFrameAndCpuLimitsAndNamesBadLayouts) {
    ReleaseVerifier verifier;
    backend::ReplayRequest request = Request(StageThree()["solution"], 3);
    // The loop tests the count before running a frame, so the last pass starts at 39 and the
    // verdict reports exactly 40.
    request.frameLimit = 40;
    backend::ReplayVerdict verdict = verifier.Verify(request);
    EXPECT_FALSE(verdict.cleared);
    EXPECT_EQ(verdict.frames, 40);

    request = Request(json::parse(R"([{"press": 50, "release": 65, "from": [10, 30], "to": [12, 31]}])"), 3);
    // The frame limit is put far away and the stroke misses, which leaves the CPU limit to end the
    // replay.
    request.frameLimit = 100000;
    request.cpuSeconds = 0.05;
    verdict = verifier.Verify(request);
    EXPECT_FALSE(verdict.cleared);
    EXPECT_NE(verdict.reason.find("CPU"), std::string::npos) << verdict.reason;
    EXPECT_LT(verdict.frames, 100000);

    request = Request(StageThree()["solution"], 3);
    // The braces form one JSON array, appended as a single record. The parser reports it, so the
    // verdict comes from the early return and its reason carries the parser's log line.
    request.layout.push_back({9, 0, 0, 0, 0, 0, 1, 1, 1, 1});
    verdict = verifier.Verify(request);
    EXPECT_FALSE(verdict.cleared);
    EXPECT_NE(verdict.reason.find("record 9"), std::string::npos) << verdict.reason;
}

// One verifier can serve all the threads because it has no fields; a replay keeps its state in
// locals and in the engine. Equal frame counts show that the outcome does not depend on what runs
// beside it.
TEST(ReleaseVerifier, ReplaysOnSeveralThreadsAtOnceAgree) {
    ReleaseVerifier verifier;
    std::vector<std::future<backend::ReplayVerdict>> verdicts;
    for (int i = 0; i < 4; ++i)
        verdicts.push_back(std::async(std::launch::async, [&verifier] {
            return verifier.Verify(Request(StageThree()["solution"], 3));
        }));
    // Runs on the test's own thread, possibly while the other four are still busy.
    const backend::ReplayVerdict alone = verifier.Verify(Request(StageThree()["solution"], 3));
    for (auto& v : verdicts) {
        const backend::ReplayVerdict verdict = v.get();
        EXPECT_TRUE(verdict.cleared);
        EXPECT_EQ(verdict.frames, alone.frames);
    }
}

}  // namespace
}  // namespace game
