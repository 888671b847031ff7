#include "tools/stagecheck/stage_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/log.hpp"
#include "game/scenes/content_folder.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"
#include "tools/stagecheck/stage_result.hpp"

namespace tools {
namespace {

// Short limits keep the tests quick; the stages below settle well within them. Most tests play
// only the replay and the uncut run; those about the nudges and shifts use kRobustLimits.
constexpr CheckLimits kLimits{.settleFrames = 240, .noCutFrames = 240, .robustness = false, .workers = 1};
constexpr CheckLimits kRobustLimits{
    .settleFrames = 240, .noCutFrames = 240, .robustness = true, .workers = 4};

// "Ball_A" rests on a plank hung on two pivots; "Ball_B" lies on another one below. A slanted cut
// near the right pivot frees the long half, which swings down on the left pivot and drops
// "Ball_A" onto "Ball_B". (An upright cut would leave the halves wedged against each other.)
constexpr const char* kHungPlank = R"([
    [0, -2.5, 0, 0, 0, 0, 1, 1], [0, 2.5, 0, 0, 0, 0, 1, 1], [10, 0, 0, 0, 1, 0, 1, 1],
    [0, -2.5, -12, 0, 0, 0, 1, 1], [0, 2.5, -12, 0, 0, 0, 1, 1], [10, 0, -12, 0, 1, 0, 1, 1],
    [-1, 0, 1.6, 0, 2, 0, 1, 1], [-2, 0, -10.4, 0, 2, 0, 1, 1]
])";
constexpr const char* kCutNearTheRightPivot =
    R"([{"press": 10, "release": 20, "from": [1.4, 3], "to": [2.6, -3]}])";

std::string Stage(const std::string& objects, const std::string& solution) {
    return R"({"format": 1, "possibleCut": 3, "objects": )" + objects + R"(, "solution": )" + solution + "}";
}

class StageCheckTest : public engine::RuntimeTest {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder.path() / name;
        engine::WriteBytes(path, text);
        return path;
    }

    engine::TestFolder folder;
};

TEST_F(StageCheckTest, TheStoredSolutionClearsWithinTheBudget) {
    const StageResult result =
        CheckStageFile(Write("7.json", Stage(kHungPlank, kCutNearTheRightPivot)), kRobustLimits);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.stage, "7");
    EXPECT_TRUE(result.cleared);
    EXPECT_EQ(result.cutsUsed, 1);
    EXPECT_EQ(result.possibleCut, 3);
    EXPECT_EQ(result.stars, 3);
    EXPECT_GT(result.frames, 20);
    EXPECT_LT(result.frames, 20 + kLimits.settleFrames);
    EXPECT_FALSE(result.clearsWithoutCut);
    EXPECT_TRUE(result.robustnessChecked);
    EXPECT_EQ(result.nudgeFailures, std::vector<std::string>{});
    EXPECT_EQ(result.timingFailures, std::vector<std::string>{});
    EXPECT_TRUE(Passed(result));
}

TEST_F(StageCheckTest, AnEmptySolutionDoesNotClear) {
    const StageResult result = CheckStageFile(Write("7.json", Stage(kHungPlank, "[]")), kLimits);
    EXPECT_EQ(result.error, "");
    EXPECT_FALSE(result.cleared);
    EXPECT_EQ(result.cutsUsed, 0);
    EXPECT_EQ(result.frames, kLimits.settleFrames);
    EXPECT_FALSE(Passed(result));
}

TEST_F(StageCheckTest, AStageWhoseBallsMeetByThemselvesFails) {
    // "Ball_A" hangs over "Ball_B" with nothing between them.
    const char* objects = R"([
        [0, -2.5, -12, 0, 0, 0, 1, 1], [0, 2.5, -12, 0, 0, 0, 1, 1], [10, 0, -12, 0, 1, 0, 1, 1],
        [-1, 0, 0, 0, 2, 0, 1, 1], [-2, 0, -10.4, 0, 2, 0, 1, 1]
    ])";
    const StageResult result = CheckStageFile(Write("7.json", Stage(objects, "[]")), kLimits);
    EXPECT_EQ(result.error, "");
    EXPECT_TRUE(result.cleared);
    EXPECT_TRUE(result.clearsWithoutCut);
    EXPECT_FALSE(Passed(result));
}

TEST_F(StageCheckTest, TwoChecksGiveTheSameReport) {
    const std::filesystem::path file = Write("7.json", Stage(kHungPlank, kCutNearTheRightPivot));
    const StageResult first = CheckStageFile(file, kLimits);
    const StageResult second = CheckStageFile(file, kLimits);
    ASSERT_TRUE(first.cleared);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.hash.size(), 16u);
    EXPECT_EQ(second.hash, first.hash);
    EXPECT_EQ(ReportLine(second), ReportLine(first));
}

// Replays need no shared state: two stages checked at once on two threads report exactly what
// they report one after the other, world hash included.
TEST_F(StageCheckTest, TwoStagesCheckedAtOnceReportAsOneAfterTheOther) {
    const std::filesystem::path stages = std::filesystem::path(game::ContentFolder()) / "stages";
    const std::filesystem::path first = stages / "1.json";
    const std::filesystem::path second = stages / "27.json";
    const std::string alone1 = ReportLine(CheckStageFile(first, kLimits));
    const std::string alone2 = ReportLine(CheckStageFile(second, kLimits));
    ASSERT_NE(alone1, alone2);
    for (int round = 0; round < 3; ++round) {
        std::string together1;
        std::string together2;
        std::thread a([&] { together1 = ReportLine(CheckStageFile(first, kLimits)); });
        std::thread b([&] { together2 = ReportLine(CheckStageFile(second, kLimits)); });
        a.join();
        b.join();
        EXPECT_EQ(together1, alone1);
        EXPECT_EQ(together2, alone2);
    }
}

// The same slant as kCutNearTheRightPivot, but its ends lie only 0.1 beyond the plank's edges: a
// hand 0.2 off leaves the plank whole.
constexpr const char* kCutThatJustCrosses =
    R"([{"press": 10, "release": 20, "from": [1.88, 0.6], "to": [2.12, -0.6]}])";

TEST_F(StageCheckTest, ACutThatOnlyClearsWhenPlayedExactlyFails) {
    const StageResult result =
        CheckStageFile(Write("7.json", Stage(kHungPlank, kCutThatJustCrosses)), kRobustLimits);
    EXPECT_EQ(result.error, "");
    EXPECT_TRUE(result.cleared);
    EXPECT_TRUE(result.robustnessChecked);
    const auto& failures = result.nudgeFailures;
    EXPECT_NE(std::find(failures.begin(), failures.end(), "cut 0 from +0.00,-0.20"), failures.end());
    EXPECT_NE(std::find(failures.begin(), failures.end(), "cut 0 to +0.00,+0.20"), failures.end());
    EXPECT_FALSE(Passed(result));
    EXPECT_NE(ReportLine(result).find(R"("nudgeFailures":["cut 0)"), std::string::npos) << ReportLine(result);

    // Without the nudges and shifts only the replay counts, as in the quick check.
    const StageResult quickly =
        CheckStageFile(Write("7.json", Stage(kHungPlank, kCutThatJustCrosses)), kLimits);
    EXPECT_TRUE(Passed(quickly));
    EXPECT_EQ(ReportLine(quickly).find("nudgeFailures"), std::string::npos);
}

TEST_F(StageCheckTest, TheClaimedStarsMustBeTheStarsEarned) {
    for (int claim : {2, 3}) {
        const std::string text = R"({"format": 1, "possibleCut": 3, "stars": )" + std::to_string(claim) +
                                 R"(, "objects": )" + kHungPlank + R"(, "solution": )" +
                                 kCutNearTheRightPivot + "}";
        const StageResult result = CheckStageFile(Write("7.json", text), kLimits);
        EXPECT_EQ(result.stars, 3);
        EXPECT_EQ(result.claimedStars, claim);
        EXPECT_EQ(Passed(result), claim == 3) << ReportLine(result);
        EXPECT_NE(ReportLine(result).find("\"claimedStars\":" + std::to_string(claim)), std::string::npos);
    }
}

TEST_F(StageCheckTest, ThePlaysOfOneStageOnManyThreadsReportAsOnOne) {
    CheckLimits alone = kRobustLimits;
    alone.workers = 1;
    const std::filesystem::path file = Write("7.json", Stage(kHungPlank, kCutThatJustCrosses));
    const std::string threaded = ReportLine(CheckStageFile(file, kRobustLimits));
    EXPECT_NE(threaded.find("nudgeFailures"), std::string::npos);
    EXPECT_EQ(threaded, ReportLine(CheckStageFile(file, alone)));
}

// "Ball_A" sits in a wooden cup on a hung plank; a line through the cup's right wall alone opens
// it, and the ball rolls out and down to "Ball_B". Opening a cup is not a counted cut, so the
// clear is rated with every cut left: three stars, not one.
TEST_F(StageCheckTest, AClearByOpeningACupRatesWithTheCutsLeft) {
    const char* cup = R"([
        [-1, -3.877, 7.683, 0, 10, 0, 1, 1, 3, 3], [-2, 15.5, -1.0, 0, 11, 0, 1, 1, 3, 3],
        [39, -4.112, 7.444, 352, 5, 0, 1, 1, 7, 5], [0, -13.951, 5.696, 0, 6, 0, 1, 1, 1, 1],
        [0, -9.99, 5.139, 0, 7, 0, 1, 1, 1, 1], [10, -9, 5, 352, 4, 0, 1, 1, 2.4, 1.2],
        [36, 8.5, -3.5, 350, 0, 0, 1, 1, 21, 2.5], [36, 18.5, 0, 0, 0, 0, 1, 1, 1.5, 40]
    ])";
    const char* throughTheWall =
        R"([{"press": 15, "release": 30, "from": [19.0, 0.121], "to": [-19.0, 10.303]}])";
    const StageResult result = CheckStageFile(Write("8.json", Stage(cup, throughTheWall)), kLimits);
    ASSERT_EQ(result.error, "");
    ASSERT_TRUE(result.cleared);
    EXPECT_EQ(result.cutsUsed, 0);
    EXPECT_EQ(result.stars, 3);
}

// Played upside down, the hung plank's stored cut clears on the frame it clears on in the normal
// pass with the same stars, since only the picture turns and the physics still pulls towards the
// stage's own bottom. A cut that misses the plank clears in neither pass, and the turned check says
// so.
TEST_F(StageCheckTest, TheUpsideDownPassClearsWithTheStoredCutWhereThePlayerSeesIt) {
    struct Case {
        const char* solution;
        bool clears;
    };
    const Case cases[] = {
        {kCutNearTheRightPivot, true},
        {R"([{"press": 10, "release": 20, "from": [12.4, 3], "to": [13.6, -3]}])", false},
    };
    CheckLimits upsideDown = kLimits;
    upsideDown.upsideDown = true;
    for (const Case& c : cases) {
        const std::filesystem::path file = Write("7.json", Stage(kHungPlank, c.solution));
        const StageResult turned = CheckStageFile(file, upsideDown);
        const StageResult normal = CheckStageFile(file, kLimits);
        const std::string line = ReportLine(turned);
        EXPECT_EQ(turned.error, "") << line;
        EXPECT_EQ(turned.cleared, c.clears) << line;
        EXPECT_EQ(Passed(turned), c.clears) << line;
        EXPECT_EQ(line.rfind(R"({"stage":"7","upsideDown":true,"cleared":)", 0), 0u) << line;
        EXPECT_EQ(line.find("clearsWithoutCut"), std::string::npos) << line;
        EXPECT_EQ(turned.storedStatus, c.clears ? 2 : 0) << line;
        EXPECT_EQ(turned.otherPassStatus, 0) << line;
        if (!c.clears) continue;
        EXPECT_NE(line.find(R"("storedStatus":2,"otherPassStatus":0)"), std::string::npos) << line;
        EXPECT_EQ(turned.frames, normal.frames);
        EXPECT_EQ(turned.stars, normal.stars);
    }
}

struct BrokenFile {
    const char* text;
    // A part of the error that says what is wrong and where.
    const char* says;
};

class BrokenStageFile : public StageCheckTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenStageFile, GivesAnErrorNamingTheFile) {
    const std::filesystem::path file = Write("9.json", GetParam().text);
    const StageResult result = CheckStageFile(file, kLimits);
    EXPECT_EQ(result.stage, "9");
    EXPECT_NE(result.error.find(file.string()), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(GetParam().says), std::string::npos) << result.error;
    EXPECT_FALSE(result.cleared);
    EXPECT_FALSE(Passed(result));
    EXPECT_NE(ReportLine(result).find("\"error\":"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenStageFile,
    ::testing::Values(
        BrokenFile{"{\"format\": 1, \"objects\": [", "is not JSON"},
        BrokenFile{R"({"format": 1, "possibleCut": 3, "objects": [[10, 0, "up", 0, 0, 0, 1, 1]]})",
                   "record 0"},
        BrokenFile{R"({"format": 1, "possibleCut": 3, "objects": [], "solution": [{"press": 4}]})",
                   "solution, cut 0"},
        BrokenFile{R"({"format": 1, "possibleCut": 3,
                       "objects": [[-1, -4, 0, 0, 0, 0, 1, 1], [-2, 4, 0, 0, 0, 0, 1, 1]],
                                     "solution": [{"press": 4, "release": 4, "from": [0, 0], "to": [1, 0]}]})",
                   "solution, cut 0, field \"release\""},
        BrokenFile{
            R"({"format": 1, "possibleCut": 3, "stars": 4, "objects": [[-1, -4, 0, 0, 0, 0, 1, 1], [-2, 4, 0, 0, 0, 0, 1, 1]]})",
            "field \"stars\" is 4"},
        BrokenFile{R"({"format": 1, "possibleCut": 3, "stars": "three",
                       "objects": [[-1, -4, 0, 0, 0, 0, 1, 1], [-2, 4, 0, 0, 0, 0, 1, 1]]})",
                   "field \"stars\" is \"three\""}));

TEST_F(StageCheckTest, AMissingFileIsAnError) {
    const std::filesystem::path file = folder.path() / "12.json";
    const StageResult result = CheckStageFile(file, kLimits);
    EXPECT_EQ(result.stage, "12");
    EXPECT_NE(result.error.find(file.string() + ": cannot be opened"), std::string::npos) << result.error;
    EXPECT_FALSE(Passed(result));
}

}  // namespace
}  // namespace tools
