#pragma once

#include <variant>

#include "tools/sfxgen/audio.hpp"
#include "tools/sfxgen/effect.hpp"
#include "tools/sfxgen/music.hpp"

namespace tools::sfxgen {

// Everything one parameter file describes.
using Sound = std::variant<Effect, Music>;

Audio Render(const Sound& sound);

}  // namespace tools::sfxgen
