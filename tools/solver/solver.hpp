#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/editor/stage_file.hpp"
#include "tools/solver/candidate_cuts.hpp"

namespace tools {

struct SolveOptions {
    // Threads the plays share.
    int workers = 1;
    // Frames a plan gets to clear after its last release: 10 s of game time.
    int settleFrames = 10 * 60;
    // Frames from press to release of every cut the solver makes (a quarter second).
    int holdFrames = 15;
    // The search: single cuts released on each of these frames, along every candidate segment.
    std::vector<int> releaseFrames{30, 80, 130, 180, 230, 280};
    float angleStep = 15.0f;
    float offsetStep = 3.0f;
    int pointsPerOutline = 8;
    // Pairs of cuts are searched when no single cut clears and the budget allows: a coarser set of
    // segments, the first released on pairFirstRelease, the second pairDelay frames later.
    bool searchPairs = true;
    float pairAngleStep = 45.0f;
    float pairOffsetStep = 6.0f;
    int pairPointsPerOutline = 4;
    int pairFirstRelease = 40;
    std::vector<int> pairDelays{90};
    // The luck sample: this many random one-cut and two-cut plans, drawn from `seed`.
    int luckOneCut = 60;
    int luckTwoCut = 60;
    uint64_t seed = 17;
    // The nudges tried on the stored solution, smallest first.
    std::vector<float> tolerances{0.1f, 0.2f, 0.3f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f};
    WorldBox box;
};

// A search with few plays, for tests and CI: coarse segments at two frames, a small luck sample.
SolveOptions CheapSolveOptions();

struct SolveReport {
    std::string stage;
    // Set when the file could not be read or played; the rest then means nothing.
    std::string error;
    int budget = 0;
    // The cuts (drags) of the best clearing plan found, the search's or the stored solution: the
    // one with the fewest counted cuts, then the fewest drags; none when nothing clears.
    std::optional<int> fewestCuts;
    // How many of them the budget counts: opening a cup or an L is free.
    int countedCuts = 0;
    // A plan with that many cuts that clears.
    std::vector<game::StageSolutionCut> plan;
    // The plan came from the file's stored solution, the search found none as short.
    bool planIsStored = false;
    // Stars the plan earns, and stars with one counted cut more (0 when the budget has none left).
    int stars = 0;
    int starsWithOneMoreCut = 0;
    // Share of the random sample of one- and two-cut plans that clears.
    double luck = 0.0;
    // Share of the single-cut search plans that clears.
    double oneCutShare = 0.0;
    // The largest nudge of every end point of the stored solution after which it still clears;
    // 0 when even the smallest fails, none when there is no stored solution that clears.
    std::optional<float> tolerance;
    // From the figures above (Difficulty); none when nothing clears.
    std::optional<double> difficulty;
    int plansTried = 0;
};

// 2 per cut, 5 for bad luck, 3 for precision: 2·cuts + 5·(1 − luck) + 3·(1 − min(tolerance, 1)),
// a stage without a tolerance counting as one that needs every point exact.
double Difficulty(int fewestCuts, double luck, std::optional<float> tolerance);

// Solves a stage file; the stage is named after the file. The same file and options give the
// same report, whatever the number of workers.
SolveReport SolveStageFile(const std::string& path, const SolveOptions& options);

// One JSON object on one line, fields in a fixed order.
std::string SolveReportLine(const SolveReport& report);

}  // namespace tools
