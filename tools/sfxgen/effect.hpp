#pragma once

#include <cstdint>
#include <vector>

#include "tools/sfxgen/audio.hpp"
#include "tools/sfxgen/sweep.hpp"
#include "tools/sfxgen/voice.hpp"

namespace tools::sfxgen {

// One sounding part of an effect: a voice played once, from `start`, held `length` seconds.
struct Layer {
    Voice voice;
    Sweep pitch;
    double start = 0.0;
    double length = 0.1;
};

// A sound effect: layers mixed into `duration` seconds of mono.
struct Effect {
    double duration = 0.2;
    double gain = 1.0;
    double fadeIn = 0.002;
    double fadeOut = 0.01;
    // A looping effect wraps what rings past its end back onto its start and is not faded, so
    // that it repeats without a seam.
    bool loop = false;
    uint64_t seed = 1;
    std::vector<Layer> layers;
};

Audio RenderEffect(const Effect& effect);

}  // namespace tools::sfxgen
