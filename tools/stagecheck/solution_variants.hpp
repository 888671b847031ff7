#pragma once

#include <string>
#include <vector>

#include "game/editor/stage_file.hpp"

namespace tools {

// A stored solution played a little differently, as a person with a mouse might.
struct SolutionVariant {
    // What was changed, for the report: "cut 0 from +0.2,+0.0", "cut 1 release -6".
    std::string change;
    std::vector<game::StageSolutionCut> solution;
};

// How far the checks move an end point, in world units.
inline constexpr float kNudgeDistance = 0.2f;
// The most frames the checks move a press or a release: 0.1 s at 60 frames a second.
inline constexpr int kMostFrameShift = 6;

// Each end point of each cut moved by `distance` in the eight compass directions, one at a time.
std::vector<SolutionVariant> NudgedSolutions(const std::vector<game::StageSolutionCut>& solution,
                                             float distance);

// Each cut's press, its release, and the whole gesture moved by -6, -3, +3 and +6 frames, one at a
// time. A shift that would put a press before frame 1, a release on or before its press, or a cut
// into the one before or after it is left out: no pointer can play it.
std::vector<SolutionVariant> ShiftedSolutions(const std::vector<game::StageSolutionCut>& solution);

}  // namespace tools
