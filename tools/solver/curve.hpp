#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tools {

// One stage on the difficulty curve.
struct CurvePoint {
    std::string stage;
    // The stage's number; the start screen and other named stages have none and are left off the plot.
    std::optional<int> number;
    // None when the solver found no clear.
    std::optional<double> difficulty;
    double luck = 0.0;
    std::optional<int> fewestCuts;
};

// Every tenth stage is meant to be a small summit.
bool IsSummit(int number);

// A tab-separated table, one row per stage in the given order, with a header row.
std::string CurveTable(const std::vector<CurvePoint>& points);

// An ImageMagick drawing (MVG) of the numbered stages' difficulty over their numbers: axes with
// ticks, the curve, a dot per stage, summits as larger red dots with their numbers, stages
// without a clear as crosses on the axis. Drawn on a canvas width × height.
std::string CurveDrawing(const std::vector<CurvePoint>& points, int width, int height);

}  // namespace tools
