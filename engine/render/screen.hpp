#pragma once

#include "engine/core/runtime.hpp"

namespace engine {

// The game's screen: the area of the window the render system draws into, in drawable pixels
// (HiDPI aware). It follows the window for phone shapes, 9:16 to 9:21 portrait (ScreenFit).
// Screen positions everywhere in the engine have their origin at its lower-left corner.
// Each runtime has a screen of its own.
class Screen {
public:
    static int width() { return Size().width; }
    static int height() { return Size().height; }
    // Set by the render system whenever the window's drawable changes; tests without a window
    // may set a size of their own.
    static void SetSize(int width, int height) { Size() = {width, height}; }
    // Whether the window covers the whole display; turning it on or off does nothing headless.
    static bool fullScreen();
    static void SetFullScreen(bool on);

private:
    struct Pixels {
        int width = 540;
        int height = 960;
    };
    static Pixels& Size() { return RuntimeLocal<Pixels>(); }
};

}  // namespace engine
