/*
 * Runs one small list through both outputs: an ordinary stage, a summit, a stage without a clear
 * and a stage without a number.
 */
#include "tools/solver/curve.hpp"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(Curve, TheTableHasARowPerStageAndTheDrawingMarksTheSummits) {
    const std::vector<CurvePoint> points{{"1", 1, 3.5, 0.5, 1},
                                         {"10", 10, 8.25, 0.0, 2},
                                         {"11", 11, std::nullopt, 0.0, std::nullopt},
                                         {"Start", std::nullopt, 2.0, 0.9, 1}};
    EXPECT_EQ(CurveTable(points),
              "stage\tdifficulty\tfewestCuts\tluck\tsummit\n"
              "1\t3.50\t1\t0.500\tno\n"
              "10\t8.25\t2\t0.000\tyes\n"
              "11\t-\t-\t0.000\tno\n"
              "Start\t2.00\t1\t0.900\tno\n");
    const std::string drawing = CurveDrawing(points, 1000, 520);
    // Searching backwards from position 0 can match only there, so this checks how the text
    // begins.
    EXPECT_EQ(drawing.rfind("viewbox 0 0 1000 520", 0), 0u);
    // The summit is labelled, the start screen is not on the plot.
    EXPECT_NE(drawing.find("'10'\n"), std::string::npos);
    // Only summits use this red fill.
    EXPECT_NE(drawing.find("fill '#d94040' circle"), std::string::npos);
    EXPECT_EQ(drawing.find("'Start'"), std::string::npos);
    EXPECT_NE(drawing.find("polyline"), std::string::npos);
    EXPECT_TRUE(IsSummit(20));
    EXPECT_FALSE(IsSummit(21));
    // Zero passes the remainder test alone, so this pins the check for positive numbers.
    EXPECT_FALSE(IsSummit(0));
}

}  // namespace
}  // namespace tools
