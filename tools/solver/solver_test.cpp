#include "tools/solver/solver.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/log.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"
#include "tools/stagecheck/stage_check.hpp"

namespace tools {
namespace {

// "Ball_A" rests on a plank hung on two pivots; "Ball_B" lies on another one below. One cut near
// a pivot swings the plank down and drops "Ball_A" onto "Ball_B".
constexpr const char* kHungPlank = R"([
    [0, -2.5, 0, 0, 0, 0, 1, 1], [0, 2.5, 0, 0, 0, 0, 1, 1], [10, 0, 0, 0, 1, 0, 1, 1],
    [0, -2.5, -12, 0, 0, 0, 1, 1], [0, 2.5, -12, 0, 0, 0, 1, 1], [10, 0, -12, 0, 1, 0, 1, 1],
    [-1, 0, 1.6, 0, 2, 0, 1, 1], [-2, 0, -10.4, 0, 2, 0, 1, 1]
])";
// The same, but the upper plank is metal: nothing a cut can do frees "Ball_A".
constexpr const char* kMetalShelf = R"([
    [0, -2.5, 0, 0, 0, 0, 1, 1], [0, 2.5, 0, 0, 0, 0, 1, 1], [20, 0, 0, 0, 1, 0, 1, 1],
    [0, -2.5, -12, 0, 0, 0, 1, 1], [0, 2.5, -12, 0, 0, 0, 1, 1], [20, 0, -12, 0, 1, 0, 1, 1],
    [-1, 0, 1.6, 0, 2, 0, 1, 1], [-2, 0, -10.4, 0, 2, 0, 1, 1]
])";

class SolverTest : public engine::RuntimeTest {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    std::string Write(const std::string& name, const std::string& objects, int budget = 3,
                      const std::string& solution = "[]") {
        const std::filesystem::path path = folder.path() / name;
        engine::WriteBytes(path, R"({"format": 1, "possibleCut": )" + std::to_string(budget) +
                                     R"(, "objects": )" + objects + R"(, "solution": )" + solution + "}");
        return path.string();
    }

    static SolveOptions Options(int workers = 4) {
        SolveOptions options = CheapSolveOptions();
        options.workers = workers;
        return options;
    }

    engine::TestFolder folder;
};

TEST_F(SolverTest, AStageOneCutClearsIsSolvedWithOne) {
    const std::string file = Write("7.json", kHungPlank, 3,
                                   R"([{"press": 10, "release": 20, "from": [1.4, 3], "to": [2.6, -3]}])");
    const SolveReport report = SolveStageFile(file, Options());
    ASSERT_EQ(report.error, "");
    EXPECT_EQ(report.stage, "7");
    ASSERT_EQ(report.fewestCuts, 1);
    EXPECT_EQ(report.countedCuts, 1);
    ASSERT_EQ(report.plan.size(), 1u);
    EXPECT_FALSE(report.planIsStored);
    EXPECT_EQ(report.stars, 3);
    // Budget 3: one cut more leaves one, which rates one star.
    EXPECT_EQ(report.starsWithOneMoreCut, 1);
    EXPECT_GT(report.oneCutShare, 0.0);
    ASSERT_TRUE(report.tolerance.has_value());
    ASSERT_TRUE(report.difficulty.has_value());
    EXPECT_DOUBLE_EQ(*report.difficulty, Difficulty(1, report.luck, report.tolerance));

    // The plan the solver gives clears when the stage check replays it.
    const std::string replayed =
        Write("8.json", kHungPlank, 3,
              R"([{"press": )" + std::to_string(report.plan[0].press) + R"(, "release": )" +
                  std::to_string(report.plan[0].release) + R"(, "from": [)" +
                  std::to_string(report.plan[0].from.x) + ", " + std::to_string(report.plan[0].from.y) +
                  R"(], "to": [)" + std::to_string(report.plan[0].to.x) + ", " +
                  std::to_string(report.plan[0].to.y) + "]}]");
    CheckLimits limits;
    limits.robustness = false;
    EXPECT_TRUE(CheckStageFile(replayed, limits).cleared);
}

// "Ball_A" sits in a wooden cup on a hung plank; a line through the cup's right wall opens it and
// the ball rolls down to "Ball_B". The budget does not count that cut, but the player still draws
// it: one cut, none counted, three stars, and the difficulty of a one-cut stage.
TEST_F(SolverTest, OpeningACupIsACutThoughTheBudgetDoesNotCountIt) {
    constexpr const char* kCup = R"([
        [-1, -3.877, 7.683, 0, 10, 0, 1, 1, 3, 3], [-2, 15.5, -1.0, 0, 11, 0, 1, 1, 3, 3],
        [39, -4.112, 7.444, 352, 5, 0, 1, 1, 7, 5], [0, -13.951, 5.696, 0, 6, 0, 1, 1, 1, 1],
        [0, -9.99, 5.139, 0, 7, 0, 1, 1, 1, 1], [10, -9, 5, 352, 4, 0, 1, 1, 2.4, 1.2],
        [36, 8.5, -3.5, 350, 0, 0, 1, 1, 21, 2.5], [36, 18.5, 0, 0, 0, 0, 1, 1, 1.5, 40]
    ])";
    const std::string file = Write(
        "8.json", kCup, 3, R"([{"press": 15, "release": 30, "from": [19.0, 0.121], "to": [-19.0, 10.303]}])");
    const SolveReport report = SolveStageFile(file, Options());
    ASSERT_EQ(report.error, "");
    ASSERT_EQ(report.fewestCuts, 1);
    EXPECT_EQ(report.countedCuts, 0);
    EXPECT_EQ(report.stars, 3);
    ASSERT_TRUE(report.difficulty.has_value());
    EXPECT_DOUBLE_EQ(*report.difficulty, Difficulty(1, report.luck, report.tolerance));
    EXPECT_NE(SolveReportLine(report).find(R"("countedCuts":0,"stars":3)"), std::string::npos);
}

TEST_F(SolverTest, AStageNothingClearsReportsNoPlan) {
    const SolveReport report = SolveStageFile(Write("9.json", kMetalShelf), Options());
    ASSERT_EQ(report.error, "");
    EXPECT_FALSE(report.fewestCuts.has_value());
    EXPECT_TRUE(report.plan.empty());
    EXPECT_EQ(report.luck, 0.0);
    EXPECT_EQ(report.oneCutShare, 0.0);
    EXPECT_FALSE(report.tolerance.has_value());
    EXPECT_FALSE(report.difficulty.has_value());
    // Single cuts, then pairs (the budget allows them), then the luck sample.
    EXPECT_GT(report.plansTried, 40);
    const std::string line = SolveReportLine(report);
    EXPECT_NE(line.find(R"("fewestCuts":null,"plan":[])"), std::string::npos) << line;
    EXPECT_NE(line.find(R"("difficulty":null)"), std::string::npos) << line;
}

TEST_F(SolverTest, TheSameStageAndSeedGiveTheSameReportOnAnyNumberOfThreads) {
    const std::string file = Write("7.json", kHungPlank, 5,
                                   R"([{"press": 10, "release": 20, "from": [1.4, 3], "to": [2.6, -3]}])");
    const std::string first = SolveReportLine(SolveStageFile(file, Options(4)));
    EXPECT_EQ(SolveReportLine(SolveStageFile(file, Options(4))), first);
    EXPECT_EQ(SolveReportLine(SolveStageFile(file, Options(1))), first);
    EXPECT_NE(first.find(R"("luck":)"), std::string::npos);
}

TEST_F(SolverTest, ABrokenFileIsAnError) {
    const std::filesystem::path path = folder.path() / "3.json";
    engine::WriteBytes(path, "{\"format\": 1, \"objects\": [");
    const SolveReport report = SolveStageFile(path.string(), Options());
    EXPECT_NE(report.error.find("is not JSON"), std::string::npos) << report.error;
    EXPECT_EQ(SolveReportLine(report).find("fewestCuts"), std::string::npos);
}

TEST(Difficulty, GrowsWithCutsBadLuckAndPrecision) {
    struct Case {
        int cuts;
        double luck;
        std::optional<float> tolerance;
        double difficulty;
    };
    for (const Case& c :
         {Case{1, 1.0, 1.0f, 2.0}, Case{1, 0.0, 1.0f, 7.0}, Case{1, 0.5, 2.0f, 4.5}, Case{2, 0.0, 0.0f, 12.0},
          Case{2, 0.1, 0.5f, 10.0}, Case{3, 0.0, std::nullopt, 14.0}}) {
        EXPECT_DOUBLE_EQ(Difficulty(c.cuts, c.luck, c.tolerance), c.difficulty) << c.cuts << " " << c.luck;
    }
}

}  // namespace
}  // namespace tools
