/*
 * Checks how a list of cuts turns into pointer input frame by frame: a table of frames runs
 * against two fixed cuts, one dragged and one tapped, and a separate test covers the last release,
 * 0 for an empty list.
 */
#include "tools/stagecheck/pointer_script.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tools {
namespace {

using Type = engine::InputEvent::Type;

// The first cut moves over the three frames after its press, a third of the way each: frame 12 is
// 2/3 of (6, -3), so (4, -2).
const std::vector<game::StageSolutionCut> kTwoCuts = {
    {.press = 10, .release = 14, .from = {0, 0}, .to = {6, -3}},
    {.press = 20, .release = 21, .from = {1, 1}, .to = {2, 2}},
};

// An empty type means no pointer event on that frame; world is then not compared.
struct Expected {
    int frame;
    std::optional<Type> type;
    engine::Vector2 world;
};

class PointerStepAtFrame : public ::testing::TestWithParam<Expected> {};

TEST_P(PointerStepAtFrame, FollowsTheCuts) {
    const Expected& e = GetParam();
    const std::optional<PointerStep> step = PointerStepAt(kTwoCuts, e.frame);
    ASSERT_EQ(step.has_value(), e.type.has_value());
    // Both are empty here, so neither may be dereferenced.
    if (!step) return;
    EXPECT_EQ(step->type, *e.type);
    EXPECT_FLOAT_EQ(step->world.x, e.world.x);
    EXPECT_FLOAT_EQ(step->world.y, e.world.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerStepAtFrame,
    ::testing::Values(Expected{1, std::nullopt, {}}, Expected{9, std::nullopt, {}},
                      Expected{10, Type::PointerDown, {0, 0}}, Expected{11, Type::PointerMove, {2, -1}},
                      Expected{12, Type::PointerMove, {4, -2}},
                      // The last held frame reaches the end point.
                      Expected{13, Type::PointerMove, {6, -3}}, Expected{14, Type::PointerUp, {6, -3}},
                      Expected{15, std::nullopt, {}},
                      // A tap: down and up with no held frame between.
                      Expected{20, Type::PointerDown, {1, 1}}, Expected{21, Type::PointerUp, {2, 2}},
                      Expected{22, std::nullopt, {}}));

TEST(LastRelease, IsTheLastCutsRelease) {
    EXPECT_EQ(LastRelease(kTwoCuts), 21);
    EXPECT_EQ(LastRelease({}), 0);
}

}  // namespace
}  // namespace tools
