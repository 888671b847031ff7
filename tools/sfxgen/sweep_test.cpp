/*
 * Checks Sweep::At against a table of sweeps, times and expected values, covering both ends, the
 * middle, a time past the end, a falling glide and one with no duration.
 */
#include "tools/sfxgen/sweep.hpp"

#include <gtest/gtest.h>

namespace tools::sfxgen {
namespace {

struct SweepCase {
    Sweep sweep;
    double t;
    double value;
};

class SweepTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweepTest, At) {
    const SweepCase& c = GetParam();
    EXPECT_NEAR(c.sweep.At(c.t), c.value, 1e-9);
}

// The falling glide is read at half its time, so it gives 800 * (200 / 800)^0.5 = 400. With a
// duration of zero, 0.5 is already past the end.
INSTANTIATE_TEST_SUITE_P(Glides, SweepTest,
                         ::testing::Values(SweepCase{{100.0, 400.0, 1.0}, 0.0, 100.0},
                                           // Halfway in time is halfway in ratio, not in hertz.
                                           SweepCase{{100.0, 400.0, 1.0}, 0.5, 200.0},
                                           SweepCase{{100.0, 400.0, 1.0}, 1.0, 400.0},
                                           SweepCase{{100.0, 400.0, 1.0}, 3.0, 400.0},
                                           SweepCase{{800.0, 200.0, 2.0}, 1.0, 400.0},
                                           SweepCase{{100.0, 400.0, 0.0}, 0.5, 400.0},
                                           SweepCase{Sweep::Constant(250.0), 7.0, 250.0}));

}  // namespace
}  // namespace tools::sfxgen
