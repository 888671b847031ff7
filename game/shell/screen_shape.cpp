/*
 * Divides the screen's height by its width. A size of zero or less gives 16:9, about 1.78, which
 * stays under the tall limit.
 */
#include "game/shell/screen_shape.hpp"

#include "engine/render/screen.hpp"

namespace game {

float ScreenRatio() {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    if (width <= 0 || height <= 0) return 16.0f / 9.0f;
    return static_cast<float>(height) / static_cast<float>(width);
}

bool IsTallScreen() {
    return ScreenRatio() > kTallScreenRatio;
}

}  // namespace game
