/*
 * Walks the cuts in order, carrying the last release frame from one to the next, and stops at the
 * first fault with a message naming the cut's index and the field.
 */
#include "tools/stagecheck/solution_order.hpp"

namespace tools {

std::string SolutionOrderProblem(const std::vector<game::StageSolutionCut>& solution) {
    int lastRelease = 0;
    for (size_t i = 0; i < solution.size(); ++i) {
        const game::StageSolutionCut& cut = solution[i];
        const std::string where = "solution, cut " + std::to_string(i) + ", field ";
        if (cut.press < 1)
            return where + "\"press\" is " + std::to_string(cut.press) + ": frames count from 1";
        // Equality is refused as well: after a release on frame 9 the earliest press that passes
        // is 10.
        if (cut.press <= lastRelease) {
            return where + "\"press\" is " + std::to_string(cut.press) +
                   ": not after the previous release (" + std::to_string(lastRelease) + ")";
        }
        if (cut.release <= cut.press) {
            return where + "\"release\" is " + std::to_string(cut.release) + ": not after the press (" +
                   std::to_string(cut.press) + ")";
        }
        lastRelease = cut.release;
    }
    return "";
}

}  // namespace tools
