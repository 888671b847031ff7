/*
 * Produces repeatable noise and seeds with integer mixing alone.
 */
#include "tools/sfxgen/random.hpp"

namespace tools::sfxgen {
namespace {

// splitmix64: every seed, zero included, gives a full-period, well-mixed stream.
uint64_t SplitMix(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

float Random::NextSigned() {
    // Keeps the top 24 bits, which a float holds exactly: 0 gives -1 and 16777215 gives just under
    // 1.
    const uint64_t bits = SplitMix(state_) >> 40;
    return static_cast<float>(bits) / static_cast<float>(1u << 23) - 1.0f;
}

uint64_t MixSeed(uint64_t seed, uint64_t a, uint64_t b) {
    uint64_t state = seed;
    // Mixing between the two inputs makes their order count.
    state = SplitMix(state) ^ a;
    state = SplitMix(state) ^ b;
    return SplitMix(state);
}

}  // namespace tools::sfxgen
