/*
 * Draws through a RenderContext into a 120 by 200 pixel target in memory and checks the pixels,
 * draw call counts or log lines that result. The fixture owns the target, so a new one is made for
 * each test and nothing drawn carries over. Draws can still be pending when the checks begin: At
 * submits them before it reads, LitPixels does so through At, and the tests that count calls use
 * Flush or At first.
 */
#include "engine/render/render_context.hpp"
#include "engine/render/memory_render_target.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {

constexpr int kW = 120;
constexpr int kH = 200;

// A software renderer drawing into memory, with pixels readable by screen position.
class RenderContextTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so nothing is drawn into a target
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(target_.ok()) << SDL_GetError(); }

    // Colour at a screen position (lower-left origin) after submitting pending draws.
    Color32 At(int x, int y) { return target_.At(x, y); }
    // Counts pixels with some red, green or blue. Alpha is ignored, so a pixel painted black
    // counts the same as one never painted.
    int LitPixels() {
        int lit = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                Color32 c = At(x, y);
                if (c.r + c.g + c.b > 0) ++lit;
            }
        }
        return lit;
    }

    MemoryRenderTarget target_{kW, kH};
};

// Four colour quadrants: red, green along the bottom, blue, white along the top (v up). Four
// texels a side: the software renderer samples a 2 x 2 texture as one colour.
std::shared_ptr<Texture> Quadrants() {
    constexpr int kSide = 4;
    std::vector<Color32> pixels;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Row 0 is the top of the picture, so the first two rows hold blue and white although
            // v runs upwards.
            bool top = y < kSide / 2;
            bool left = x < kSide / 2;
            pixels.push_back(top ? (left ? Color32{0, 0, 255, 255} : Color32{255, 255, 255, 255})
                                 : (left ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255}));
        }
    }
    auto texture = std::make_shared<Texture>(kSide, kSide, pixels, "quadrants");
    // Point sampling keeps the quadrants pure up to their borders, which the exact comparisons
    // with 255 rely on.
    texture->setFilterMode(Texture::FilterMode::Point);
    return texture;
}

// The quad is 100 by 180 pixels, 18000 in all, and no quadrant is black. One triangle alone would
// light about 9000, so more than 10000 lit pixels means that both were drawn, the one with the NaN
// coordinate included.
TEST_F(RenderContextTest, TextureCoordinatesOutsideTheUnitSquareAreClampedNotRefused) {
    auto texture = Quadrants();
    const RenderVertex vertices[] = {{{10, 10}, Color::white(), {-0.5f, -0.5f}},
                                     {{110, 10}, Color::white(), {1.5f, -0.5f}},
                                     {{110, 190}, Color::white(), {1.5f, NAN}},
                                     {{10, 190}, Color::white(), {-0.5f, 1.5f}}};
    const int indices[] = {0, 1, 2, 0, 2, 3};
    LogCapture log;
    // SDL keeps its last error text until it is cleared, so a message from earlier work would fail
    // the comparison below.
    SDL_ClearError();
    target_.context().DrawGeometry(texture.get(), vertices, indices);
    // This comes before the error and log checks because reading the pixels submits the draw, and
    // complaints may only arise then.
    EXPECT_GT(LitPixels(), 10000);
    EXPECT_STREQ(SDL_GetError(), "");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(RenderContextTest, TextureIsTheRightWayUp) {
    auto texture = Quadrants();
    auto sprite = Sprite::Create(texture, {0, 0, 4, 4});
    target_.context().DrawImage(sprite.get(), {0, 0, kW, kH}, Color::white());
    EXPECT_EQ(At(10, 10).r, 255);       // lower-left red
    EXPECT_EQ(At(kW - 10, 10).g, 255);  // lower-right green
    EXPECT_EQ(At(10, kH - 10).b, 255);  // upper-left blue
    // Red and green together single out white, since each of the other three quadrants has at
    // least one of them at 0.
    EXPECT_EQ(At(kW - 10, kH - 10).r, 255);
    EXPECT_EQ(At(kW - 10, kH - 10).g, 255);
}

TEST_F(RenderContextTest, TrianglesWithBadIndicesAreSkippedAndTheRestDrawn) {
    const RenderVertex vertices[] = {
        {{0, 0}, Color::white(), {}}, {{kW, 0}, Color::white(), {}}, {{kW, kH}, Color::white(), {}}};
    // Index 7 lies past the three vertices and -1 lies before them, so only the middle triangle,
    // the lower-right half of the screen, can be drawn.
    const int indices[] = {0, 1, 7, 0, 1, 2, -1, 0, 1};
    target_.context().DrawGeometry(nullptr, vertices, indices);
    EXPECT_EQ(At(kW - 5, 5).r, 255);
    EXPECT_EQ(target_.context().drawCallCount(), 1);
}

TEST_F(RenderContextTest, DrawsSharingATextureMergeIntoOneCall) {
    auto texture = Quadrants();
    auto sprite = Sprite::Create(texture, {0, 0, 4, 4});
    for (int i = 0; i < 10; ++i)
        target_.context().DrawImage(sprite.get(), {i * 10.0f, 0, 10, 10}, Color::white());
    target_.context().Flush();
    EXPECT_EQ(target_.context().drawCallCount(), 1);
    // A fill has no texture, so it ends the run of sprites, and the sprite after it must start
    // another batch: 1 + 1 + 1 = 3. The count carries on across Flush.
    target_.context().FillRect({0, 50, 10, 10}, Color::white());
    target_.context().DrawImage(sprite.get(), {0, 80, 10, 10}, Color::white());
    target_.context().Flush();
    EXPECT_EQ(target_.context().drawCallCount(), 3);
}

// The probes at 25 and 35 pixels lie 5 to either side of the radius of 30, which leaves room for a
// soft or many-sided edge.
TEST_F(RenderContextTest, IrisLeavesARoundHoleAndCoversTheRest) {
    target_.context().FillRect({0, 0, kW, kH}, Color::white());
    target_.context().DrawIris({60, 100}, 30, Color::black());
    EXPECT_EQ(At(60, 100).r, 255);       // centre
    EXPECT_EQ(At(60 + 25, 100).r, 255);  // inside the radius
    EXPECT_EQ(At(60 + 35, 100).r, 0);    // just outside
    for (auto [x, y] : {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}}) {
        EXPECT_EQ(At(x, y).r, 0) << x << "," << y;
    }
}

// The farthest corner is about 117 pixels from the centre, so a radius of 1000 leaves the whole
// screen inside the hole, while 0 leaves no hole at all.
TEST_F(RenderContextTest, IrisExtremesCoverAllOrNothing) {
    target_.context().FillRect({0, 0, kW, kH}, Color::white());
    target_.context().DrawIris({60, 100}, 0, Color::black());
    EXPECT_EQ(LitPixels(), 0);
    // The first iris blackened the screen, so it is painted white again before the second.
    target_.context().FillRect({0, 0, kW, kH}, Color::white());
    target_.context().DrawIris({60, 100}, 1000, Color::black());
    EXPECT_EQ(LitPixels(), kW * kH);
}

// One fill setting with points that it must cover or leave alone. Probe (0, 0) is the image's
// lower-left corner and (1, 1) its upper-right.
struct FillCase {
    const char* label;
    ImageFill fill;
    // Probes in fractions of the image and whether each is covered.
    std::vector<std::pair<Vector2, bool>> probes;
};

TEST_F(RenderContextTest, PartialFillsCoverTheExpectedPart) {
    using M = ImageFill::Method;
    using O = ImageFill::Origin;
    // Radial cases sweep from the origin side. Clockwise from the top, a quarter ends at three
    // o'clock and covers only the upper right; three quarters from the bottom pass left, top and
    // right, and leave the lower right bare.
    const FillCase cases[] = {
        {"horizontal half from the left",
         {M::Horizontal, 0.5f, O::Left, true},
         {{{0.25f, 0.5f}, true}, {{0.75f, 0.5f}, false}}},
        {"horizontal half from the right",
         {M::Horizontal, 0.5f, O::Right, true},
         {{{0.25f, 0.5f}, false}, {{0.75f, 0.5f}, true}}},
        {"vertical quarter from the top",
         {M::Vertical, 0.25f, O::Top, true},
         {{{0.5f, 0.9f}, true}, {{0.5f, 0.6f}, false}}},
        {"radial quarter clockwise from the top",
         {M::Radial360, 0.25f, O::Top, true},
         {{{0.75f, 0.75f}, true}, {{0.25f, 0.75f}, false}, {{0.75f, 0.25f}, false}, {{0.25f, 0.25f}, false}}},
        {"radial quarter anticlockwise from the top",
         {M::Radial360, 0.25f, O::Top, false},
         {{{0.75f, 0.75f}, false}, {{0.25f, 0.75f}, true}}},
        {"radial three quarters from the bottom",
         {M::Radial360, 0.75f, O::Bottom, true},
         {{{0.25f, 0.25f}, true}, {{0.25f, 0.75f}, true}, {{0.75f, 0.75f}, true}, {{0.75f, 0.25f}, false}}},
        {"radial empty",
         {M::Radial360, 0.0f, O::Bottom, true},
         {{{0.5f, 0.5f}, false}, {{0.9f, 0.9f}, false}}},
        {"radial full", {M::Radial360, 1.0f, O::Bottom, true}, {{{0.1f, 0.1f}, true}, {{0.9f, 0.9f}, true}}},
    };
    // The rectangle sits away from the screen's corner, so a fill that ignored its position would
    // miss probes. Probe (0.75, 0.25) becomes x = 10 + 75 = 85 and y = 20 + 40 = 60.
    const Rect rect{10, 20, 100, 160};
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this, white left by the previous case would count as covered.
        target_.Clear();
        target_.context().DrawImage(nullptr, rect, Color::white(), c.fill);
        for (auto [unit, covered] : c.probes) {
            int x = static_cast<int>(rect.x + unit.x * rect.width);
            int y = static_cast<int>(rect.y + unit.y * rect.height);
            EXPECT_EQ(At(x, y).r == 255, covered) << unit;
        }
    }
}

TEST_F(RenderContextTest, ClipRectanglesNestAndRestore) {
    target_.context().PushClip({0, 0, 60, 200});
    // The outer clip spans x 0 to 60, this one x 30 to 120 and y 0 to 100, so together they leave
    // x 30 to 60 and y 0 to 100.
    target_.context().PushClip({30, 0, 90, 100});
    target_.context().FillRect({0, 0, kW, kH}, Color::white());
    // The clip is popped before any pixel is read, so the fill has to keep the clip that was in
    // force when it was issued.
    target_.context().PopClip();
    EXPECT_EQ(At(45, 50).r, 255);
    EXPECT_EQ(At(15, 50).r, 0);
    EXPECT_EQ(At(75, 50).r, 0);
    EXPECT_EQ(At(45, 150).r, 0);
    // Only the outer clip is left now: the band shows at x 15, which the inner one had cut off,
    // and still ends at x 60.
    target_.context().FillRect({0, 150, kW, 10}, Color::white());
    target_.context().PopClip();
    EXPECT_EQ(At(15, 155).r, 255);
    EXPECT_EQ(At(75, 155).r, 0);
}

// A width of 6 reaches 3 pixels to each side of y 100, so 102 is covered and 106 is not.
TEST_F(RenderContextTest, LinesCoverTheirWidth) {
    target_.context().DrawLine({10, 100}, {110, 100}, Color::white(), 6);
    EXPECT_EQ(At(60, 100).r, 255);
    EXPECT_EQ(At(60, 102).r, 255);
    EXPECT_EQ(At(60, 106).r, 0);
}

}  // namespace
}  // namespace engine
