/*
 * Mixes an effect's layers into one mono buffer, fits it to the duration, then sets its level.
 * Gain comes before SoftLimit, so the limiter sees the final loudness. Fades run last and only on
 * one-shots, since they would break a loop's seam.
 */
#include "tools/sfxgen/effect.hpp"

#include <cmath>
#include <cstddef>

#include "tools/sfxgen/mastering.hpp"

namespace tools::sfxgen {

Audio RenderEffect(const Effect& effect) {
    const auto frames = static_cast<std::size_t>(std::lround(effect.duration * kSampleRate));
    Audio audio;
    audio.samples.assign(frames, 0.0f);
    for (std::size_t index = 0; index < effect.layers.size(); ++index) {
        const Layer& layer = effect.layers[index];
        const std::vector<float> note =
            RenderNote(layer.voice, layer.pitch, layer.length, MixSeed(effect.seed, index));
        const auto start = static_cast<std::size_t>(std::lround(layer.start * kSampleRate));
        // A note may ring past the end: one ending at 0.3 s in a 0.2 s effect grows the buffer
        // from 8820 to 13230 samples.
        if (audio.samples.size() < start + note.size()) audio.samples.resize(start + note.size(), 0.0f);
        for (std::size_t i = 0; i < note.size(); ++i) audio.samples[start + i] += note[i];
    }
    if (effect.loop) {
        WrapTail(audio, frames);
    } else {
        audio.samples.resize(frames);
    }
    for (float& sample : audio.samples) sample *= static_cast<float>(effect.gain);
    SoftLimit(audio);
    if (!effect.loop) FadeEnds(audio, effect.fadeIn, effect.fadeOut);
    return audio;
}

}  // namespace tools::sfxgen
