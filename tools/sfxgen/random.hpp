#pragma once

#include <cstdint>

namespace tools::sfxgen {

// Noise drawn by hand: the standard distributions may differ between library versions, and a
// sound must come out the same on every build.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    // Uniform in [-1, 1).
    float NextSigned();

private:
    uint64_t state_;
};

// Mixes several numbers into one seed, so neighbouring notes and layers get unrelated noise.
uint64_t MixSeed(uint64_t seed, uint64_t a, uint64_t b = 0);

}  // namespace tools::sfxgen
