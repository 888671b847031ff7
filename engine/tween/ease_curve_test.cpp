#include "engine/tween/ease_curve.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

struct CurveCase {
    const char* name;
    EaseCurve curve;
    std::vector<std::pair<float, float>> samples;  // time, expected value
};

class EaseCurveEvaluate : public ::testing::TestWithParam<CurveCase> {};

TEST_P(EaseCurveEvaluate, FollowsItsKeys) {
    const CurveCase& c = GetParam();
    for (auto [time, expected] : c.samples) {
        EXPECT_NEAR(c.curve.Evaluate(time), expected, 1e-5f) << c.name << " at " << time;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EaseCurveShapes, EaseCurveEvaluate,
    ::testing::Values(
        // Tangents equal to the chord's slope give a straight line.
        CurveCase{
            "Straight", EaseCurve{{0, 0, 1, 1}, {1, 1, 1, 1}}, {{0.25f, 0.25f}, {0.5f, 0.5f}, {0.9f, 0.9f}}},
        // Flat tangents give smoothstep, 3s² − 2s³.
        CurveCase{"Flat",
                  EaseCurve{{0, 0, 0, 0}, {1, 1, 0, 0}},
                  {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}}},
        // Tangents scale with the segment's length: here the segment is 2 long.
        CurveCase{
            "Stretched", EaseCurve{{0, 0, 0.5f, 0.5f}, {2, 1, 0.5f, 0.5f}}, {{1.0f, 0.5f}, {0.5f, 0.25f}}},
        // Passes through a middle key and lands on curves that do not end at 1.
        CurveCase{"ThreeKeys",
                  EaseCurve{{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 0.5f, 0, 0}},
                  {{0.5f, 2.0f}, {0.25f, 1.0f}, {0.75f, 1.25f}, {1.0f, 0.5f}}},
        // Keys given out of order are sorted by time.
        CurveCase{"Unsorted", EaseCurve{{1, 1, 1, 1}, {0, 0, 1, 1}}, {{0.3f, 0.3f}}},
        // Outside its keys a curve holds the nearest end.
        CurveCase{
            "Held", EaseCurve{{0.2f, 3, 5, 5}, {0.8f, 4, 5, 5}}, {{0.0f, 3.0f}, {-1.0f, 3.0f}, {2.0f, 4.0f}}},
        CurveCase{"Empty", EaseCurve{}, {{0.5f, 0.0f}}}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
