/*
 * Builds altered copies of a solution, one change per copy, each labelled with the change made.
 * Nudges move points and leave the frames alone, so they are kept without an order check; shifts
 * move frames, so each copy goes through SolutionOrderProblem and is dropped if that reports
 * anything. An empty solution gives no variants.
 */
#include "tools/stagecheck/solution_variants.hpp"

#include <array>
#include <cmath>
#include <cstdio>

#include "tools/stagecheck/solution_order.hpp"

namespace tools {
namespace {

// The sign is printed for zero too, so a diagonal nudge of 0.2 reads "+0.14,+0.14".
std::string Signed(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f", static_cast<double>(value));
    return text;
}

}  // namespace

std::vector<SolutionVariant> NudgedSolutions(const std::vector<game::StageSolutionCut>& solution,
                                             float distance) {
    std::vector<SolutionVariant> variants;
    for (size_t i = 0; i < solution.size(); ++i) {
        for (int end = 0; end < 2; ++end) {
            for (int direction = 0; direction < 8; ++direction) {
                // Exact for the four axis directions, so a nudge of 0.2 is 0.2 and not 0.19999.
                const double angle = direction * (M_PI / 4.0);
                // In direction 6 the computed cosine is a tiny negative number, which would print
                // as "-0.00"; the plain zero keeps the label at "+0.00".
                const float dx = direction % 4 == 2 ? 0.0f : static_cast<float>(distance * std::cos(angle));
                const float dy = direction % 4 == 0 ? 0.0f : static_cast<float>(distance * std::sin(angle));
                SolutionVariant variant{"cut " + std::to_string(i) + (end == 0 ? " from " : " to ") +
                                            Signed(dx) + "," + Signed(dy),
                                        solution};
                engine::Vector2& point = end == 0 ? variant.solution[i].from : variant.solution[i].to;
                point = point + engine::Vector2{dx, dy};
                variants.push_back(std::move(variant));
            }
        }
    }
    return variants;
}

std::vector<SolutionVariant> ShiftedSolutions(const std::vector<game::StageSolutionCut>& solution) {
    constexpr std::array<int, 4> kShifts{-kMostFrameShift, -kMostFrameShift / 2, kMostFrameShift / 2,
                                         kMostFrameShift};
    std::vector<SolutionVariant> variants;
    for (size_t i = 0; i < solution.size(); ++i) {
        for (const char* what : {"press", "release", "gesture"}) {
            const std::string part = what;
            for (int shift : kShifts) {
                SolutionVariant variant{"cut " + std::to_string(i) + " " + part + " " +
                                            (shift > 0 ? "+" : "") + std::to_string(shift),
                                        solution};
                game::StageSolutionCut& cut = variant.solution[i];
                // A gesture passes both tests, so press and release move together and the cut
                // keeps its length.
                if (part != "release") cut.press += shift;
                if (part != "press") cut.release += shift;
                // The whole solution is checked, since a shift can also run into a neighbouring
                // cut.
                if (!SolutionOrderProblem(variant.solution).empty()) continue;
                variants.push_back(std::move(variant));
            }
        }
    }
    return variants;
}

}  // namespace tools
