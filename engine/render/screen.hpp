#pragma once

namespace engine {

// The game's screen: the area of the window the render system draws into, in drawable pixels
// (HiDPI aware). It follows the window for phone shapes, 9:16 to 9:21 portrait (ScreenFit).
// Screen positions everywhere in the engine have their origin at its lower-left corner.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Set by the render system whenever the window's drawable changes; tests without a window
    // may set a size of their own.
    static void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
};

}  // namespace engine
