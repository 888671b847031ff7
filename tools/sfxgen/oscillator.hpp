#pragma once

#include <cstdint>

#include "tools/sfxgen/random.hpp"

namespace tools::sfxgen {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// A phase-accumulating oscillator. Square and saw are band-limited at their edges so that high
// notes do not alias into whistles.
class Oscillator {
public:
    // phase in cycles, 0..1; noise draws from `seed`.
    Oscillator(Wave wave, uint64_t seed, double phase = 0.0);

    // One sample in -1..1, then the phase moves on by hz / kSampleRate.
    float Next(double hz);

private:
    Wave wave_;
    double phase_;
    Random random_;
};

}  // namespace tools::sfxgen
