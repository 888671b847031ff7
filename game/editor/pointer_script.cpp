/*
 * Turns a list of recorded cuts into the pointer event for a given frame.
 */
#include "game/editor/pointer_script.hpp"

namespace game {

std::optional<PointerStep> PointerStepAt(const std::vector<StageSolutionCut>& solution, int frame) {
    using Type = engine::InputEvent::Type;
    for (const StageSolutionCut& g : solution) {
        if (frame < g.press || frame > g.release) continue;
        if (frame == g.press) return PointerStep{Type::PointerDown, g.from};
        if (frame == g.release) return PointerStep{Type::PointerUp, g.to};
        // Held frames run from press + 1 to release - 1 and end exactly on `to`.
        const float t = static_cast<float>(frame - g.press) / static_cast<float>(g.release - 1 - g.press);
        // With press 10 and release 14, frames 11 to 13 give t of 1/3, 2/3 and 1. A release right
        // after the press leaves no held frame, so the zero divisor is not reached.
        return PointerStep{Type::PointerMove, g.from + (g.to - g.from) * t};
    }
    return std::nullopt;
}

int LastRelease(const std::vector<StageSolutionCut>& solution) {
    return solution.empty() ? 0 : solution.back().release;
}

}  // namespace game
