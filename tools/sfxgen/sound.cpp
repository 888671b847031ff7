/*
 * Hands a sound to the renderer for the kind it holds.
 */
#include "tools/sfxgen/sound.hpp"

namespace tools::sfxgen {

Audio Render(const Sound& sound) {
    if (const auto* effect = std::get_if<Effect>(&sound)) return RenderEffect(*effect);
    return RenderMusic(std::get<Music>(sound));
}

}  // namespace tools::sfxgen
