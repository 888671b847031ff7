/*
 * Shrinks one side of the drawable when its height-to-width ratio is out of range, then centres
 * the result.
 */
#include "engine/render/screen_fit.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

SDL_Rect ScreenFit::AreaIn(int drawableWidth, int drawableHeight) {
    if (drawableWidth <= 0 || drawableHeight <= 0) return {0, 0, 0, 0};
    const double ratio = static_cast<double>(drawableHeight) / drawableWidth;
    int w = drawableWidth;
    int h = drawableHeight;
    if (ratio < kWidestRatio) {
        w = std::clamp(static_cast<int>(std::lround(drawableHeight / kWidestRatio)), 1, drawableWidth);
    } else if (ratio > kTallestRatio) {
        h = std::clamp(static_cast<int>(std::lround(drawableWidth * kTallestRatio)), 1, drawableHeight);
    }
    // Integer division puts an odd spare pixel right or below: 1280x720 gives w = 405 and x = 875
    // / 2 = 437.
    return {(drawableWidth - w) / 2, (drawableHeight - h) / 2, w, h};
}

}  // namespace engine
