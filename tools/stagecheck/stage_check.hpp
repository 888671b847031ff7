#pragma once

#include <filesystem>

#include "tools/stagecheck/stage_result.hpp"

namespace tools {

struct CheckLimits {
    // Frames a stage gets to clear after the last cut of its solution: 30 s of game time.
    int settleFrames = 30 * 60;
    // Frames a stage is left alone to show that it does not clear by itself: 20 s of game time.
    int noCutFrames = 20 * 60;
    // Also play the solution nudged and shifted in time (NudgedSolutions, ShiftedSolutions).
    bool robustness = true;
    // Threads the plays of one stage share.
    int workers = 1;
    // Play in the upside-down pass: the replay (and, with robustness, the nudges and shifts) through
    // the turned camera with the drags a player makes there. The uncut run is left out: without a
    // touch the pass changes nothing the physics sees.
    bool upsideDown = false;
};

// The built-in stages whose stored solutions do not yet survive the nudges and frame shifts. Their
// failures are reported; only the others fail the check. This list only ever shrinks.
bool StillBeingMended(const std::string& stage);

// Reads a stage file, replays its solution, plays it once more without any cut (in the normal pass)
// and, unless the limits say otherwise, plays the solution nudged and shifted. The stage is named after the
// file, so "3.json" plays as the scene "3".
StageResult CheckStageFile(const std::filesystem::path& file, const CheckLimits& limits = {});

}  // namespace tools
