/*
 * Checks every built-in curve against a table of expected values inside the unit range, and at and
 * beyond its ends. Both parameterised tests run once per row of kCases, so a new curve is covered
 * by adding a row.
 */
#include "engine/tween/ease.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Expected results at t = 0.25, 0.5 and 0.75. The middle one tells the families apart: In curves
// lie below 0.5 there, Out curves above it, and InOut curves on it.
struct EaseCase {
    Ease ease;
    const char* name;
    float quarter;
    float half;
    float threeQuarters;
};

// Reference values of the standard curves (Back with the usual overshoot of 1.70158).
constexpr EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.25f, 0.5f, 0.75f},
    {Ease::InQuad, "InQuad", 0.0625f, 0.25f, 0.5625f},
    {Ease::OutQuad, "OutQuad", 0.4375f, 0.75f, 0.9375f},
    {Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f, 0.875f},
    {Ease::InCubic, "InCubic", 0.015625f, 0.125f, 0.421875f},
    {Ease::OutCubic, "OutCubic", 0.578125f, 0.875f, 0.984375f},
    {Ease::InOutCubic, "InOutCubic", 0.0625f, 0.5f, 0.9375f},
    {Ease::InQuart, "InQuart", 0.00390625f, 0.0625f, 0.3164062f},
    {Ease::OutQuart, "OutQuart", 0.6835938f, 0.9375f, 0.9960938f},
    {Ease::InOutQuart, "InOutQuart", 0.03125f, 0.5f, 0.96875f},
    {Ease::InQuint, "InQuint", 0.0009765625f, 0.03125f, 0.2373047f},
    {Ease::OutQuint, "OutQuint", 0.7626953f, 0.96875f, 0.9990234f},
    {Ease::InOutQuint, "InOutQuint", 0.015625f, 0.5f, 0.984375f},
    {Ease::InSine, "InSine", 0.07612047f, 0.2928932f, 0.6173166f},
    {Ease::OutSine, "OutSine", 0.3826834f, 0.7071068f, 0.9238795f},
    {Ease::InOutSine, "InOutSine", 0.1464466f, 0.5f, 0.8535534f},
    {Ease::InExpo, "InExpo", 0.005524272f, 0.03125f, 0.1767767f},
    {Ease::OutExpo, "OutExpo", 0.8232233f, 0.96875f, 0.9944757f},
    {Ease::InOutExpo, "InOutExpo", 0.015625f, 0.5f, 0.984375f},
    {Ease::InBack, "InBack", -0.06413656f, -0.0876975f, 0.1825903f},
    {Ease::OutBack, "OutBack", 0.8174097f, 1.087697f, 1.064137f},
    {Ease::InOutBack, "InOutBack", -0.09968184f, 0.5f, 1.099682f},
};

class EaseCurves : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurves, MatchReferenceValuesInsideAndHitEndsExactly) {
    const EaseCase& c = GetParam();
    // The ends are compared exactly because a tween must land on its end value; the inner points
    // allow 1e-5 for float rounding.
    EXPECT_EQ(ApplyEase(c.ease, 0.0f), 0.0f);
    EXPECT_NEAR(ApplyEase(c.ease, 0.25f), c.quarter, 1e-5f);
    EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_NEAR(ApplyEase(c.ease, 0.75f), c.threeQuarters, 1e-5f);
    EXPECT_EQ(ApplyEase(c.ease, 1.0f), 1.0f);
}

TEST_P(EaseCurves, HoldTheirEndsOutsideTheUnitRange) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(ApplyEase(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(ApplyEase(c.ease, 1.5f), 1.0f);
}

// The row's name becomes the test's suffix, which googletest requires to be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(EaseTable, EaseCurves, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EaseCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
