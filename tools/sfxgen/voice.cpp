/*
 * Renders one note by summing oscillators, then shaping the sum with the filter, envelope, tremolo
 * and gain. Strands lays out one oscillator for each copy of each partial, and RenderNote steps
 * them all once per sample. The oscillators and the filter live for the whole note and advance
 * with each call, so samples must be computed in order.
 */
#include "tools/sfxgen/voice.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "tools/sfxgen/audio.hpp"

namespace tools::sfxgen {
namespace {

// `ratio` already includes both the partial's ratio and the copy's detuning.
struct Strand {
    Oscillator oscillator;
    double ratio;
    double gain;
};

std::vector<Strand> Strands(const Voice& voice, uint64_t seed) {
    std::vector<Strand> strands;
    const int copies = std::max(voice.unison, 1);
    for (std::size_t p = 0; p < voice.partials.size(); ++p) {
        for (int u = 0; u < copies; ++u) {
            // Spreads the copies evenly from -1 to 1: three give -1, 0 and 1. A single copy is set
            // apart because it would divide by zero.
            const double spread = copies == 1 ? 0.0 : 2.0 * u / (copies - 1) - 1.0;
            const double cents = spread * voice.detune;
            // Copies in step would sound as one louder note until they drift apart; spread evenly
            // round the cycle they would cancel the fundamental. A quarter cycle does neither.
            const double phase = static_cast<double>(u) / (4.0 * copies);
            strands.push_back({Oscillator(voice.wave, MixSeed(seed, p, static_cast<uint64_t>(u)), phase),
                               voice.partials[p].ratio * std::exp2(cents / 1200.0),
                               voice.partials[p].gain / copies});
        }
    }
    return strands;
}

}  // namespace

std::vector<float> RenderNote(const Voice& voice, const Sweep& pitch, double gate, uint64_t seed) {
    const auto frames = static_cast<std::size_t>(std::ceil(voice.envelope.Length(gate) * kSampleRate));
    std::vector<float> out(frames);
    std::vector<Strand> strands = Strands(voice, seed);
    Filter filter(voice.filter, voice.resonance, voice.poles);
    const double tau = 2.0 * std::numbers::pi;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Dividing by 12 turns semitones into octaves for exp2: a depth of 0.5 bends by at most
        // 1/24 octave.
        const double bend = voice.vibrato.depth * std::sin(tau * voice.vibrato.rate * t) / 12.0;
        const double hz = pitch.At(t) * std::exp2(bend);
        double sum = 0.0;
        for (Strand& strand : strands) sum += strand.gain * strand.oscillator.Next(hz * strand.ratio);
        const float filtered = filter.Process(static_cast<float>(sum), voice.cutoff.At(t));
        // Starts at 1 and dips to 1 - depth half a cycle later.
        const double wobble =
            1.0 - voice.tremolo.depth * 0.5 * (1.0 - std::cos(tau * voice.tremolo.rate * t));
        out[i] = static_cast<float>(filtered * voice.envelope.Level(t, gate) * wobble * voice.gain);
    }
    return out;
}

}  // namespace tools::sfxgen
