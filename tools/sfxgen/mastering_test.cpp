/*
 * Checks the three finishing steps on small hand-made buffers: the limiter by its levels and their
 * order, the fades by their silent ends and rising start, and the tail folding by exact sums. The
 * fade cases share one parameterised test, which has to hold for stereo, zero-length fades and
 * fades longer than the sound.
 */
#include "tools/sfxgen/mastering.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tools::sfxgen {
namespace {

Audio Mono(std::vector<float> samples) {
    return Audio{1, std::move(samples)};
}

TEST(SoftLimitTest, LeavesQuietSamplesAlone) {
    // 0.7f is slightly below the double 0.7 the limiter compares with, so even the samples at the
    // knee stay bit for bit the same.
    Audio audio = Mono({0.0f, 0.3f, -0.5f, 0.7f, -0.7f});
    const std::vector<float> before = audio.samples;
    SoftLimit(audio);
    EXPECT_EQ(audio.samples, before);
}

TEST(SoftLimitTest, KeepsEveryLevelUnderTheCeilingAndInOrder) {
    std::vector<float> ramp;
    for (int i = 0; i <= 4000; ++i) ramp.push_back(static_cast<float>(i) / 100.0f);
    Audio audio = Mono(ramp);
    SoftLimit(audio);
    for (std::size_t i = 1; i < audio.samples.size(); ++i) {
        // The ceiling is compared as a float because 0.98 rounds up there; the loudest samples
        // would exceed the double.
        ASSERT_LE(audio.samples[i], static_cast<float>(kCeiling)) << "input " << ramp[i];
        // Equal neighbours are allowed: far above the knee tanh rounds to one and the curve goes
        // flat.
        ASSERT_GE(audio.samples[i], audio.samples[i - 1]) << "input " << ramp[i];
    }
    Audio negative = Mono({-40.0f, -1.0f});
    SoftLimit(negative);
    EXPECT_GE(negative.samples[0], -static_cast<float>(kCeiling));
    // About -0.92 is expected: the sign survives and the level stays beyond the knee.
    EXPECT_LT(negative.samples[1], -0.7f);
}

struct FadeCase {
    int channels;
    std::size_t frames;
    double fadeIn;
    double fadeOut;
};

class FadeEndsTest : public ::testing::TestWithParam<FadeCase> {};

TEST_P(FadeEndsTest, EndsAreSilentAndTheMiddleUntouched) {
    const FadeCase& c = GetParam();
    Audio audio{c.channels, std::vector<float>(c.frames * c.channels, 0.5f)};
    FadeEnds(audio, c.fadeIn, c.fadeOut);
    for (int ch = 0; ch < c.channels; ++ch) {
        EXPECT_EQ(audio.samples[ch], 0.0f);
        EXPECT_EQ(audio.samples[(c.frames - 1) * c.channels + ch], 0.0f);
    }
    // Two frames past the fade's length lies beyond the ramp: 0.002 s is 88 frames, the gain
    // reaches one at frame 88, and frame 90 is read.
    const std::size_t middle = static_cast<std::size_t>(c.fadeIn * kSampleRate) + 2;
    if (middle + static_cast<std::size_t>(c.fadeOut * kSampleRate) + 2 < c.frames) {
        EXPECT_EQ(audio.samples[middle * c.channels], 0.5f);
    }
    // Stops at half the sound, because overlapping fades make the level fall again from there.
    for (std::size_t f = 1; f <= middle && f < c.frames / 2; ++f) {
        ASSERT_GE(audio.samples[f * c.channels], audio.samples[(f - 1) * c.channels]) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, FadeEndsTest,
                         ::testing::Values(FadeCase{1, 4410, 0.002, 0.01}, FadeCase{2, 4410, 0.01, 0.002},
                                           FadeCase{1, 4410, 0.0, 0.0},
                                           // Fades longer than the sound overlap without harm.
                                           FadeCase{1, 100, 0.5, 0.5}, FadeCase{1, 1, 0.0, 0.0}));

TEST(WrapTailTest, FoldsTheTailOntoTheStart) {
    // Seven samples over a loop of three fold more than once: index 6 lands on 0, as index 3 does.
    Audio audio = Mono({1.0f, 2.0f, 3.0f, 4.0f, 10.0f, 20.0f, 100.0f});
    WrapTail(audio, 3);
    EXPECT_EQ(audio.samples, (std::vector<float>{1.0f + 4.0f + 100.0f, 2.0f + 10.0f, 3.0f + 20.0f}));
}

TEST(WrapTailTest, KeepsStereoChannelsApart) {
    Audio audio{2, {1.0f, -1.0f, 2.0f, -2.0f, 10.0f, -10.0f}};
    WrapTail(audio, 2);
    EXPECT_EQ(audio.samples, (std::vector<float>{11.0f, -11.0f, 2.0f, -2.0f}));
}

}  // namespace
}  // namespace tools::sfxgen
