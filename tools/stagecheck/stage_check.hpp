#pragma once

#include <filesystem>

#include "tools/stagecheck/stage_result.hpp"

namespace tools {

struct CheckLimits {
    // Frames a stage gets to clear after the last cut of its solution: 30 s of game time.
    int settleFrames = 30 * 60;
    // Frames a stage is left alone to show that it does not clear by itself: 20 s of game time.
    int noCutFrames = 20 * 60;
};

// Reads a stage file, replays its solution and then plays it once more without any cut. The
// stage is named after the file, so "3.json" plays as the scene "3".
StageResult CheckStageFile(const std::filesystem::path& file, const CheckLimits& limits = {});

}  // namespace tools
