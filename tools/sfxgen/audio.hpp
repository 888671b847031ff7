#pragma once

#include <cstddef>
#include <vector>

namespace tools::sfxgen {

inline constexpr int kSampleRate = 44100;

// Interleaved frames (left, right, left, ... for two channels), full scale at ±1.
struct Audio {
    int channels = 1;
    std::vector<float> samples;

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

}  // namespace tools::sfxgen
