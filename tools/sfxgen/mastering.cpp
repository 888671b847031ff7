#include "tools/sfxgen/mastering.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::sfxgen {
namespace {

constexpr double kKnee = 0.7;

}  // namespace

void SoftLimit(Audio& audio) {
    for (float& sample : audio.samples) {
        const double magnitude = std::abs(sample);
        if (magnitude <= kKnee) continue;
        // tanh keeps the slope at the knee at one, so the bend is not heard as a corner.
        const double bent = kKnee + (kCeiling - kKnee) * std::tanh((magnitude - kKnee) / (kCeiling - kKnee));
        sample = static_cast<float>(std::copysign(bent, sample));
    }
}

void FadeEnds(Audio& audio, double fadeIn, double fadeOut) {
    const std::size_t frames = audio.frames();
    const auto fade = [&](double seconds, bool atEnd) {
        // One frame more than asked, so that even a zero-length fade silences the end frame.
        const std::size_t length = std::min(frames, static_cast<std::size_t>(seconds * kSampleRate) + 1);
        for (std::size_t i = 0; i < length; ++i) {
            const double gain =
                length < 2 ? 0.0
                           : 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / (length - 1));
            const std::size_t frame = atEnd ? frames - 1 - i : i;
            for (int c = 0; c < audio.channels; ++c) {
                audio.samples[frame * audio.channels + c] *= static_cast<float>(gain);
            }
        }
    };
    fade(fadeIn, false);
    fade(fadeOut, true);
}

void WrapTail(Audio& audio, std::size_t loopFrames) {
    const std::size_t loopSamples = loopFrames * static_cast<std::size_t>(audio.channels);
    if (loopSamples == 0) {
        audio.samples.clear();
        return;
    }
    for (std::size_t i = loopSamples; i < audio.samples.size(); ++i)
        audio.samples[i % loopSamples] += audio.samples[i];
    audio.samples.resize(loopSamples);
}

}  // namespace tools::sfxgen
