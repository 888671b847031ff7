/*
 * Runs the order check over a table of solutions and compares the whole message, so a change of
 * wording fails here too. Each faulty row holds a single fault, which leaves no doubt about which
 * test inside the check answered.
 */
#include "tools/stagecheck/solution_order.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tools {
namespace {

struct OrderCase {
    std::vector<game::StageSolutionCut> solution;
    // The exact text expected; empty means the cuts can be played.
    const char* problem;
};

class SolutionOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SolutionOrder, NamesTheCutAndField) {
    EXPECT_EQ(SolutionOrderProblem(GetParam().solution), GetParam().problem);
}

// The row with press 9 after release 9 pins the boundary between two cuts.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolutionOrder,
    ::testing::Values(
        OrderCase{{}, ""}, OrderCase{{{1, 3, {0, 0}, {1, 1}}, {4, 5, {0, 0}, {1, 1}}}, ""},
        OrderCase{{{0, 3, {0, 0}, {1, 1}}}, "solution, cut 0, field \"press\" is 0: frames count from 1"},
        OrderCase{{{5, 5, {0, 0}, {1, 1}}},
                  "solution, cut 0, field \"release\" is 5: not after the press (5)"},
        OrderCase{{{2, 9, {0, 0}, {1, 1}}, {9, 12, {0, 0}, {1, 1}}},
                  "solution, cut 1, field \"press\" is 9: not after the previous release (9)"},
        OrderCase{{{20, 30, {0, 0}, {1, 1}}, {10, 12, {0, 0}, {1, 1}}},
                  "solution, cut 1, field \"press\" is 10: not after the previous release (30)"}));

}  // namespace
}  // namespace tools
