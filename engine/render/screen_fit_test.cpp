/*
 * Checks the screen area chosen for a table of drawable sizes, from phone shapes to degenerate
 * ones, comparing each result as text.
 */
#include "engine/render/screen_fit.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// One string holds all four fields, so a single comparison covers them and a failure prints the
// whole rectangle.
std::string Describe(SDL_Rect r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

TEST(ScreenFit, PhoneShapesAreUsedWholeAndOthersAreCutBackToTheNearestPhone) {
    struct Case {
        const char* label;
        int width;
        int height;
        const char* area;
    };
    // Expected values include rounding: 400x1600 gives a height of 933.33, rounded to 933, and y =
    // 667 / 2 = 333.
    const Case cases[] = {
        {"9:16", 540, 960, "0,0 540x960"},
        {"9:18", 540, 1080, "0,0 540x1080"},
        {"9:19.5", 540, 1170, "0,0 540x1170"},
        {"9:21, the tallest phone", 540, 1260, "0,0 540x1260"},
        {"HiDPI 9:19.5", 1080, 2340, "0,0 1080x2340"},
        {"a hair wider than 9:16", 541, 960, "0,0 540x960"},
        {"landscape desktop window", 1280, 720, "437,0 405x720"},
        {"square", 800, 800, "175,0 450x800"},
        {"taller than any phone", 400, 1600, "0,333 400x933"},
        {"a sliver", 1, 5000, "0,2499 1x2"},
        {"one pixel", 1, 1, "0,0 1x1"},
        {"nothing to draw into", 0, 960, "0,0 0x0"},
        {"negative", 540, -1, "0,0 0x0"},
    };
    for (const Case& c : cases) {
        // Adds the label to any failure, since all cases share one assertion.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Describe(ScreenFit::AreaIn(c.width, c.height)), c.area);
    }
}

}  // namespace
}  // namespace engine
