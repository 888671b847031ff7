#pragma once

#include <optional>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/math/vector.hpp"
#include "game/editor/stage_file.hpp"

namespace game {

// What the pointer does in one frame, in world units.
struct PointerStep {
    engine::InputEvent::Type type = engine::InputEvent::Type::PointerMove;
    engine::Vector2 world;
};

// The pointer event of a solution's frame, or none when the pointer is up and stays up. Each cut
// puts the pointer down at `from` on its press frame, moves it in a straight line to reach `to` on
// the frame before its release, and lifts it on the release frame. The cuts must be in order
// (SolutionOrderProblem).
std::optional<PointerStep> PointerStepAt(const std::vector<StageSolutionCut>& solution, int frame);

// The frame of the last release, 0 when there is no cut.
int LastRelease(const std::vector<StageSolutionCut>& solution);

}  // namespace game
