#pragma once

#include <cstdint>
#include <vector>

#include "tools/sfxgen/envelope.hpp"
#include "tools/sfxgen/filter.hpp"
#include "tools/sfxgen/oscillator.hpp"
#include "tools/sfxgen/sweep.hpp"

namespace tools::sfxgen {

// One overtone: the voice's wave again at `ratio` times the pitch. Ratios off the whole numbers
// make bells.
struct Partial {
    double ratio = 1.0;
    double gain = 1.0;
};

// A slow wobble: vibrato depth in semitones, tremolo depth as a fraction of the level.
struct Wobble {
    double rate = 0.0;
    double depth = 0.0;
};

// How one instrument or layer sounds, whatever pitch it plays.
struct Voice {
    Wave wave = Wave::Sine;
    Envelope envelope;
    std::vector<Partial> partials = std::vector<Partial>(1);
    // Copies of each partial spread over ±detune cents, for a wide, soft pad.
    int unison = 1;
    double detune = 0.0;
    FilterType filter = FilterType::None;
    Sweep cutoff = Sweep::Constant(1000.0);
    double resonance = 0.707;
    int poles = 1;
    Wobble vibrato;
    Wobble tremolo;
    double gain = 1.0;
};

// One note, held for `gate` seconds and then released, as a mono signal long enough for its
// release to end. The pitch follows `pitch` from note-on.
std::vector<float> RenderNote(const Voice& voice, const Sweep& pitch, double gate, uint64_t seed);

}  // namespace tools::sfxgen
