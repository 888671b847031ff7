/*
 * Measures filters by ear level: a sine goes through a fresh filter, and its energy after is
 * compared with its energy before. The table of cases runs that measurement for each filter type,
 * slope and sharpness, and holds the result between two bounds. A separate test feeds noise
 * through a resonant band pass while its centre moves at every sample, which the steady sines
 * cannot check.
 */
#include "tools/sfxgen/filter.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/sfxgen/audio.hpp"
#include "tools/sfxgen/oscillator.hpp"

namespace tools::sfxgen {
namespace {

// The loudness a sine at `hz` keeps through the filter, 1 for unchanged.
double Passed(FilterType type, double cutoff, double hz, double q = 0.707, int poles = 1) {
    // Filter and oscillator are new for each call, so no state leaks from one case into the next.
    Filter filter(type, q, poles);
    Oscillator sine(Wave::Sine, 1);
    double in = 0.0;
    double out = 0.0;
    for (int i = 0; i < kSampleRate / 2; ++i) {
        const float x = sine.Next(hz);
        const float y = filter.Process(x, cutoff);
        // The first tenth of a second lets the filter settle.
        if (i < kSampleRate / 10) continue;
        in += x * x;
        out += y * y;
    }
    // Both sums cover the same samples, so their count cancels out and the root of the ratio is
    // the gain in amplitude, not in energy.
    return std::sqrt(out / in);
}

// low and high bound the gain, not the frequency; both ends are allowed.
struct PassCase {
    const char* name;
    FilterType type;
    double cutoff;
    double hz;
    double q;
    int poles;
    double low;
    double high;
};

class FilterTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(FilterTest, PassesWhatItShould) {
    const PassCase& c = GetParam();
    const double passed = Passed(c.type, c.cutoff, c.hz, c.q, c.poles);
    EXPECT_GE(passed, c.low);
    EXPECT_LE(passed, c.high);
}

// An ideal one-pole slope halves the level each octave, so 8000 Hz over a 500 Hz cutoff keeps
// about 1/16 or 0.0625, and four sections keep 0.0625 to the fourth, about 0.000015.
INSTANTIATE_TEST_SUITE_P(
    Slopes, FilterTest,
    ::testing::Values(
        PassCase{"NoneIsUntouched", FilterType::None, 100.0, 5000.0, 0.7, 1, 0.999, 1.001},
        PassCase{"LowPassKeepsLows", FilterType::LowPass, 2000.0, 100.0, 0.7, 1, 0.95, 1.0},
        PassCase{"LowPassCutsHighs", FilterType::LowPass, 200.0, 8000.0, 0.7, 1, 0.0, 0.05},
        PassCase{"HighPassKeepsHighs", FilterType::HighPass, 200.0, 8000.0, 0.7, 1, 0.95, 1.01},
        PassCase{"HighPassCutsLows", FilterType::HighPass, 4000.0, 100.0, 0.7, 1, 0.0, 0.05},
        PassCase{"BandPassUnitAtCentre", FilterType::BandPass, 1000.0, 1000.0, 5.0, 1, 0.95, 1.05},
        PassCase{"BandPassCutsBelow", FilterType::BandPass, 3000.0, 300.0, 5.0, 1, 0.0, 0.05},
        PassCase{"BandPassCutsAbove", FilterType::BandPass, 300.0, 3000.0, 5.0, 1, 0.0, 0.05},
        // One pole leaves a tenth of four octaves up; four leave almost nothing.
        PassCase{"OnePoleSlope", FilterType::LowPass, 500.0, 8000.0, 0.7, 1, 0.05, 0.08},
        PassCase{"FourPoleSlope", FilterType::LowPass, 500.0, 8000.0, 0.7, 4, 0.0, 0.0001},
        PassCase{"FourPolesKeepLows", FilterType::LowPass, 4000.0, 100.0, 0.7, 4, 0.95, 1.0},
        PassCase{"TwoPoleHighPass", FilterType::HighPass, 4000.0, 250.0, 0.7, 2, 0.0, 0.006},
        PassCase{"TwoPoleBandPassUnitAtCentre", FilterType::BandPass, 1000.0, 1000.0, 2.0, 2, 0.95, 1.05},
        PassCase{"WideBandPassLetsNeighboursIn", FilterType::BandPass, 1000.0, 1500.0, 0.5, 1, 0.7, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilterSweepTest, BandPassStaysStableUnderAFastSweepToTheTop) {
    Filter filter(FilterType::BandPass, 20.0);
    Random noise(9);
    for (int i = 0; i < kSampleRate; ++i) {
        // Climbs from 50 Hz to almost 50 kHz every 4410 samples and then drops straight back, so
        // the centre also passes half the sample rate.
        const double hz = 50.0 * std::pow(1000.0, static_cast<double>(i % 4410) / 4410.0);
        // A NaN fails this check too, since it is not less than anything.
        ASSERT_LT(std::abs(filter.Process(noise.NextSigned(), hz)), 4.0f) << "sample " << i;
    }
}

}  // namespace
}  // namespace tools::sfxgen
