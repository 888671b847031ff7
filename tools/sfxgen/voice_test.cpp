/*
 * Tests RenderNote by measuring the samples it returns rather than comparing them with stored
 * audio. Crossings gives the pitch, Peak the level and Strength the amount of one frequency. Small
 * builders supply the voices, starting from Plain and changing only what a test is about.
 */
#include "tools/sfxgen/voice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/sfxgen/audio.hpp"

namespace tools::sfxgen {
namespace {

// Counts sign changes between neighbouring samples from `from` up to but not including `to`, with
// zero taken as positive. A plain tone changes sign twice a cycle.
int Crossings(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++crossings;
    }
    return crossings;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// With no decay and full sustain the level stays flat between attack and release, so measurements
// there show the wave and its settings alone.
Voice Plain(Wave wave) {
    Voice voice;
    voice.wave = wave;
    voice.envelope = {0.01, 0.0, 1.0, 0.05};
    return voice;
}

TEST(VoiceTest, LastsTheGatePlusTheReleaseAndStartsAndEndsSilent) {
    const std::vector<float> note = RenderNote(Plain(Wave::Saw), Sweep::Constant(220.0), 0.5, 1);
    EXPECT_EQ(note.size(), static_cast<std::size_t>(std::ceil(0.55 * kSampleRate)));
    EXPECT_EQ(note.front(), 0.0f);
    EXPECT_LT(std::abs(note.back()), 1e-4f);
}

struct PitchCase {
    const char* name;
    Voice voice;
    double hz;
};

class VoicePitchTest : public ::testing::TestWithParam<PitchCase> {};

TEST_P(VoicePitchTest, PlaysThePitchItIsGiven) {
    const PitchCase& c = GetParam();
    const std::vector<float> note = RenderNote(c.voice, Sweep::Constant(c.hz), 1.0, 1);
    // This window of half a second stays clear of the attack and release, so 440 Hz gives about
    // 440 crossings.
    EXPECT_NEAR(Crossings(note, kSampleRate / 4, 3 * kSampleRate / 4), c.hz, 3);
}

Voice Detuned(Wave wave = Wave::Sine) {
    Voice voice = Plain(wave);
    voice.unison = 3;
    voice.detune = 10.0;
    return voice;
}

// At 6 Hz the half-second window holds three whole swings, so the bends up and down cancel in the
// count.
Voice Vibrato() {
    Voice voice = Plain(Wave::Sine);
    voice.vibrato = {6.0, 0.5};
    return voice;
}

Voice Filtered() {
    Voice voice = Plain(Wave::Square);
    voice.filter = FilterType::LowPass;
    voice.cutoff = Sweep::Constant(800.0);
    return voice;
}

INSTANTIATE_TEST_SUITE_P(Voices, VoicePitchTest,
                         ::testing::Values(PitchCase{"Sine", Plain(Wave::Sine), 440.0},
                                           PitchCase{"Square", Plain(Wave::Square), 330.0},
                                           PitchCase{"Filtered", Filtered(), 330.0},
                                           PitchCase{"UnisonKeepsThePitch", Detuned(), 220.0},
                                           PitchCase{"VibratoAveragesOut", Vibrato(), 440.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VoiceTest, PitchSweepsFromOneEndToTheOther) {
    const std::vector<float> note = RenderNote(Plain(Wave::Sine), Sweep{200.0, 800.0, 1.0}, 1.0, 1);
    const auto tenth = static_cast<std::size_t>(kSampleRate / 10);
    // A tenth of a second holds a fifth as many crossings as the pitch in hertz, hence the factor
    // 5. The pitch rises from 200 to about 230 Hz here and averages 215; the last tenth runs from
    // about 696 to 800 and averages 747.
    EXPECT_NEAR(Crossings(note, 0, tenth) * 5.0, 215.0, 10.0);
    EXPECT_NEAR(Crossings(note, 9 * tenth, 10 * tenth) * 5.0, 747.0, 20.0);
}

TEST(VoiceTest, UnisonCopiesShareTheLevelOfOne) {
    EXPECT_LE(Peak(RenderNote(Detuned(Wave::Saw), Sweep::Constant(220.0), 1.0, 1)), 1.1f);
}

// The strength of `hz` over the first `frames` samples.
double Strength(const std::vector<float>& samples, double hz, std::size_t frames) {
    // Correlates the samples with a cosine and a sine of `hz`, so the result does not depend on
    // phase. Over whole cycles, a sine of amplitude 1 gives 1.
    double re = 0.0;
    double im = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double angle = 2.0 * 3.141592653589793 * hz * static_cast<double>(i) / kSampleRate;
        re += samples[i] * std::cos(angle);
        im += samples[i] * std::sin(angle);
    }
    return std::hypot(re, im) * 2.0 / static_cast<double>(frames);
}

TEST(VoiceTest, UnisonKeepsItsFundamentalFromTheStart) {
    // Eleven whole cycles of 220 Hz.
    const auto frames = static_cast<std::size_t>(0.05 * kSampleRate);
    const double single =
        Strength(RenderNote(Plain(Wave::Saw), Sweep::Constant(220.0), 1.0, 1), 220.0, frames);
    const double unison =
        Strength(RenderNote(Detuned(Wave::Saw), Sweep::Constant(220.0), 1.0, 1), 220.0, frames);
    // The three copies start at 0, 30 and 60 degrees of the cycle, which leaves (1 + 2 * cos 30°)
    // / 3, about 0.91, of the fundamental; the detuning then takes off a little more. Copies a
    // third of a cycle apart would cancel it.
    EXPECT_GT(unison, 0.8 * single);
}

TEST(VoiceTest, PartialsAddOvertonesAtTheirRatios) {
    Voice voice = Plain(Wave::Sine);
    // The fundamental is muted, so the crossings counted are those of the overtone at 3 * 100 =
    // 300 Hz.
    voice.partials = {{1.0, 0.0}, {3.0, 1.0}};
    const std::vector<float> note = RenderNote(voice, Sweep::Constant(100.0), 1.0, 1);
    EXPECT_NEAR(Crossings(note, kSampleRate / 4, 3 * kSampleRate / 4), 300.0, 3);
}

TEST(VoiceTest, GainAndFullTremoloScaleTheLevel) {
    Voice voice = Plain(Wave::Sine);
    voice.gain = 0.25;
    EXPECT_NEAR(Peak(RenderNote(voice, Sweep::Constant(440.0), 1.0, 1)), 0.25f, 0.001f);
    voice.gain = 1.0;
    voice.tremolo = {1.0, 1.0};
    const std::vector<float> note = RenderNote(voice, Sweep::Constant(440.0), 2.0, 1);
    // Full tremolo at 1 Hz falls silent half a second in.
    const std::vector<float> around(note.begin() + kSampleRate / 2 - 50, note.begin() + kSampleRate / 2 + 50);
    EXPECT_LT(Peak(around), 0.01f);
}

TEST(VoiceTest, NoiseFollowsTheSeed) {
    const Voice noise = Plain(Wave::Noise);
    EXPECT_EQ(RenderNote(noise, Sweep::Constant(1.0), 0.1, 4),
              RenderNote(noise, Sweep::Constant(1.0), 0.1, 4));
    EXPECT_NE(RenderNote(noise, Sweep::Constant(1.0), 0.1, 4),
              RenderNote(noise, Sweep::Constant(1.0), 0.1, 5));
}

}  // namespace
}  // namespace tools::sfxgen
