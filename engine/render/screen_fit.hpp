#pragma once

#include <SDL_rect.h>

namespace engine {

// Which part of a window becomes the game's screen. The game is made for portrait phones, and
// phones come from 9:16 up to 9:21, so any portrait shape in that range is used whole and the
// scenes fit themselves to it. Shapes no phone has are cut back to the nearest one: a window
// wider than 9:16 (a landscape desktop window, a tablet) gets bars left and right around a 9:16
// screen, one taller than 9:21 gets bars above and below a 9:21 screen.
struct ScreenFit {
    // Height over width of the widest and the tallest screen the game follows.
    static constexpr double kWidestRatio = 16.0 / 9.0;
    static constexpr double kTallestRatio = 21.0 / 9.0;

    // The screen inside a drawable of that many pixels, centred, in SDL render coordinates
    // (top-left origin). Empty for an empty drawable.
    static SDL_Rect AreaIn(int drawableWidth, int drawableHeight);
};

}  // namespace engine
