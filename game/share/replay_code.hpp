#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/editor/stage_file.hpp"

namespace game {

// A clear as one line of text: which stage (a built-in one by its name, any other carried whole),
// the cuts of the play in the game's frames and world points, and the world's fingerprint at the
// clear, so whoever plays it back can tell that it reached the very same world.
inline constexpr char kReplayCodeKind = 'R';
inline constexpr int kReplayCodeVersion = 1;

struct Replay {
    // A built-in stage's scene name; empty when the stage travels in the code.
    std::string stageName;
    // The built-in stage's fingerprint when the clear was made (StageFingerprint), to tell a
    // stage that changed since; or the stage itself.
    uint32_t stageFingerprint = 0;
    StageFile stage;
    bool upsideDown = false;
    std::vector<StageSolutionCut> cuts;
    // engine::WorldHash at the clear; 0 when it was not taken.
    uint64_t worldHash = 0;
};

std::string MakeReplayCode(const Replay& replay);

struct ReplayCodeRead {
    bool ok = false;
    Replay replay;
    std::string error;
};

// Refuses a damaged or newer code, and a carried stage the stage file reader would not take.
ReplayCodeRead ReadReplayCode(std::string_view code);

// A checksum of everything the stage file holds that a play depends on.
uint32_t StageFingerprint(const StageFile& stage);

}  // namespace game
