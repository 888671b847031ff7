#pragma once

#include <string>
#include <vector>

#include "game/editor/stage_file.hpp"

namespace tools {

// What keeps a solution from being replayed with one pointer: a press before the first frame,
// a release in its own press frame, or a cut that starts before the previous one ended.
// Empty when the cuts can be played one after another.
std::string SolutionOrderProblem(const std::vector<game::StageSolutionCut>& solution);

}  // namespace tools
