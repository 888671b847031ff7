#pragma once

#include <cstddef>

#include "tools/sfxgen/audio.hpp"

namespace tools::sfxgen {

// The loudest a finished sound may be; the 16-bit file then never clips.
inline constexpr double kCeiling = 0.98;

// Leaves quiet samples as they are and bends loud ones smoothly towards kCeiling, which only the
// very loudest reach.
void SoftLimit(Audio& audio);

// Raised-cosine ramps over the first and last seconds; the very first and last frames are zero.
void FadeEnds(Audio& audio, double fadeIn, double fadeOut);

// Folds everything past `loopFrames` back onto the start and cuts it off there, so that notes
// ringing over the loop point carry on into the next time round.
void WrapTail(Audio& audio, std::size_t loopFrames);

}  // namespace tools::sfxgen
