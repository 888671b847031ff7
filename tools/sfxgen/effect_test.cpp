/*
 * Renders small effects and checks the samples for length, timing, end fades, loop wrapping, the
 * ceiling and seeding. Tone and Make build the input, and Peak measures the loudest sample in a
 * stretch of the result.
 */
#include "tools/sfxgen/effect.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/sfxgen/mastering.hpp"

namespace tools::sfxgen {
namespace {

Layer Tone(double start, double length, Wave wave = Wave::Sine) {
    Layer layer;
    layer.voice.wave = wave;
    // Full level after 5 ms, then 0.1 s of release beyond the held length.
    layer.voice.envelope = {0.005, 0.0, 1.0, 0.1};
    layer.pitch = Sweep::Constant(440.0);
    layer.start = start;
    layer.length = length;
    return layer;
}

Effect Make(double duration, std::vector<Layer> layers) {
    Effect effect;
    effect.duration = duration;
    effect.layers = std::move(layers);
    return effect;
}

// Covers `from` up to but not including `to`, which must not exceed the sample count.
float Peak(const Audio& audio, std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(audio.samples[i]));
    return peak;
}

TEST(EffectTest, IsMonoAndExactlyAsLongAsItsDuration) {
    const Audio audio = RenderEffect(Make(0.25, {Tone(0.0, 1.0)}));
    EXPECT_EQ(audio.channels, 1);
    EXPECT_EQ(audio.frames(), static_cast<std::size_t>(0.25 * kSampleRate));
}

TEST(EffectTest, LayersStartWhenTheySay) {
    const Audio audio = RenderEffect(Make(0.5, {Tone(0.2, 0.1)}));
    EXPECT_EQ(Peak(audio, 0, static_cast<std::size_t>(0.2 * kSampleRate)), 0.0f);
    // Measuring from 0.21 s skips the 5 ms attack that starts at 0.2 s.
    EXPECT_GT(Peak(audio, static_cast<std::size_t>(0.21 * kSampleRate),
                   static_cast<std::size_t>(0.3 * kSampleRate)),
              0.5f);
}

TEST(EffectTest, ACutOffSoundIsFadedToSilence) {
    const Audio audio = RenderEffect(Make(0.1, {Tone(0.0, 1.0, Wave::Square)}));
    EXPECT_EQ(audio.samples.front(), 0.0f);
    EXPECT_EQ(audio.samples.back(), 0.0f);
}

TEST(EffectTest, ALoopCarriesItsRingingOverTheSeam) {
    // Held from 0.15 to 0.25 s in a 0.2 s loop, the tone must still sound at full level in the
    // first 0.05 s.
    Effect effect = Make(0.2, {Tone(0.15, 0.1)});
    effect.loop = true;
    const Audio audio = RenderEffect(effect);
    ASSERT_EQ(audio.frames(), static_cast<std::size_t>(0.2 * kSampleRate));
    EXPECT_GT(Peak(audio, 0, static_cast<std::size_t>(0.05 * kSampleRate)), 0.5f);
    // Rung over the seam, the tone carries on from the last sample into the first.
    EXPECT_LT(std::abs(audio.samples.back() - audio.samples.front()), 0.1f);
}

TEST(EffectTest, StaysUnderTheCeilingHoweverLoudTheLayers) {
    Effect effect = Make(0.3, {Tone(0.0, 0.2, Wave::Square), Tone(0.0, 0.2, Wave::Saw), Tone(0.05, 0.2)});
    effect.gain = 4.0;
    const Audio audio = RenderEffect(effect);
    EXPECT_LE(Peak(audio, 0, audio.samples.size()), static_cast<float>(kCeiling));
}

TEST(EffectTest, TheSeedChangesTheNoiseAndNothingElseDoes) {
    Effect effect = Make(0.1, {Tone(0.0, 0.05, Wave::Noise), Tone(0.0, 0.05, Wave::Noise)});
    const Audio first = RenderEffect(effect);
    // Rendering twice from one seed must match sample for sample.
    EXPECT_EQ(RenderEffect(effect).samples, first.samples);
    effect.seed = 2;
    EXPECT_NE(RenderEffect(effect).samples, first.samples);
}

}  // namespace
}  // namespace tools::sfxgen
