/*
 * Runs oscillators sample by sample and checks what can be known without a reference recording:
 * the range, the number of zero crossings, the starting value and, for noise, the dependence on
 * the seed alone. The pitched waves share one parameterised test; noise has its own, as it has no
 * cycle to count.
 */
#include "tools/sfxgen/oscillator.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/sfxgen/audio.hpp"

namespace tools::sfxgen {
namespace {

struct WaveCase {
    const char* name;
    Wave wave;
    double hz;
    // A band-limited edge overshoots a little.
    float peak;
};

class OscillatorTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(OscillatorTest, StaysInRangeAndCrossesZeroTwiceACycle) {
    const WaveCase& c = GetParam();
    Oscillator oscillator(c.wave, 1);
    int crossings = 0;
    float previous = oscillator.Next(c.hz);
    // One second of samples, so the crossings should number twice the frequency: 880 for 440 Hz.
    // The margin of two covers a cycle cut off at either end.
    for (int i = 1; i < kSampleRate; ++i) {
        const float value = oscillator.Next(c.hz);
        ASSERT_LE(std::abs(value), c.peak) << "sample " << i;
        if ((previous < 0.0f) != (value < 0.0f)) ++crossings;
        previous = value;
    }
    EXPECT_NEAR(crossings, 2 * c.hz, 2);
}

INSTANTIATE_TEST_SUITE_P(Waves, OscillatorTest,
                         ::testing::Values(WaveCase{"Sine", Wave::Sine, 440.0, 1.0f},
                                           WaveCase{"SineLow", Wave::Sine, 55.0, 1.0f},
                                           WaveCase{"Triangle", Wave::Triangle, 330.0, 1.0f},
                                           WaveCase{"Square", Wave::Square, 220.0, 1.1f},
                                           WaveCase{"SquareHigh", Wave::Square, 3520.0, 1.1f},
                                           WaveCase{"Saw", Wave::Saw, 110.0, 1.1f},
                                           WaveCase{"SawHigh", Wave::Saw, 2000.0, 1.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OscillatorNoiseTest, IgnoresPitchAndFollowsItsSeed) {
    Oscillator a(Wave::Noise, 5);
    Oscillator b(Wave::Noise, 5);
    Oscillator other(Wave::Noise, 6);
    int differing = 0;
    for (int i = 0; i < 1000; ++i) {
        const float value = a.Next(100.0);
        // The two pitches differ on purpose: noise draws one value a call whatever the frequency.
        ASSERT_EQ(value, b.Next(5000.0));
        if (value != other.Next(100.0)) ++differing;
    }
    // Different streams may still meet on a value by chance, so a few matches are allowed.
    EXPECT_GT(differing, 990);
}

// Exact equality holds because phase zero gives sin(0) and, for the triangle, 1 - 4 * 0.25.
TEST(OscillatorStartTest, SineAndTriangleStartAtZero) {
    EXPECT_EQ(Oscillator(Wave::Sine, 1).Next(440.0), 0.0f);
    EXPECT_EQ(Oscillator(Wave::Triangle, 1).Next(440.0), 0.0f);
}

}  // namespace
}  // namespace tools::sfxgen
