/*
 * Draws text through a RenderContext onto a small software surface and reads the pixels back, and
 * checks wrapping through measured sizes alone. The drawing tests set up a style, call DrawText,
 * then Measure, which flushes pending drawing and returns how many pixels are lit and how far they
 * spread. The context is made on first use, so a test can change the default fonts beforehand.
 */
#include "engine/render/text/text_renderer.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/render_context_native.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

constexpr int kW = 240;
constexpr int kH = 120;

class TextTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        Clear();
    }
    void TearDown() override {
        // The context holds the renderer, and the renderer draws into the surface, so they go in
        // that order.
        context_.reset();
        FontLibrary::SetDefaultFonts(primary_, fallback_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    RenderContext& context() {
        if (!context_)
            context_ = std::make_unique<RenderContext>(RenderContext::Native{renderer_, {0, 0, kW, kH}});
        return *context_;
    }
    void Clear() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // Lit pixels and the horizontal extent they cover (screen x).
    struct Ink {
        int count = 0;
        int minX = kW;
        int maxX = -1;
    };
    Ink Measure() {
        // Drawing queued in the context and in SDL's own renderer must both be flushed, or the
        // surface could lack the latest text.
        context().Flush();
        SDL_RenderFlush(renderer_);
        Ink ink;
        for (int y = 0; y < kH; ++y) {
            auto* row = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch;
            for (int x = 0; x < kW; ++x) {
                // RGBA32 stores red in the first of four bytes on any byte order. Text over black
                // counts as lit above 64, which leaves out the faintest edges.
                if (row[x * 4] > 64) {
                    ++ink.count;
                    ink.minX = std::min(ink.minX, x);
                    ink.maxX = std::max(ink.maxX, x);
                }
            }
        }
        return ink;
    }

    // Read when the fixture is built, before a test swaps the paths, so TearDown can restore them.
    std::string primary_ = FontLibrary::defaultPrimary();
    std::string fallback_ = FontLibrary::defaultFallback();
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<RenderContext> context_;
};

TEST_F(TextTest, JapaneseComesFromTheFallbackFont) {
    TextStyle style;
    style.size = 32;
    context().DrawText("ステージ", style, {0, 0, kW, kH});
    Ink ink = Measure();
    EXPECT_GT(ink.count, 300);
    // Four full-width glyphs, not four narrow empty boxes.
    EXPECT_GT(ink.maxX - ink.minX, 3 * 24);
}

TEST_F(TextTest, AMissingFontIsReportedAndTheOtherFontDrawsEverything) {
    struct Case {
        const char* label;
        std::string primary;
        std::string fallback;
        std::string line;
    };
    const Case cases[] = {
        {"latin face missing", "/nonexistent/Latin.ttf", fallback_, "Font not found: /nonexistent/Latin.ttf"},
        {"fallback missing", primary_, "/nonexistent/Kana.ttf", "Font not found: /nonexistent/Kana.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The old context is dropped so that the next call to context() builds one after the paths
        // have changed.
        context_.reset();
        FontLibrary::SetDefaultFonts(c.primary, c.fallback);
        Clear();
        LogCapture log;
        context().DrawText("Stage 12", TextStyle{}, {0, 0, kW, kH});
        EXPECT_GT(Measure().count, 100);
        EXPECT_EQ(log.Count(c.line), 1);
    }
}

TEST_F(TextTest, AlignmentPlacesTheLineInItsRectangle) {
    struct Case {
        HorizontalAlign align;
        int minX;
        int maxX;
    };
    // Each band is 60 pixels wide: the left edge, the 60 around the middle at 120, and the right
    // edge up to 240.
    const Case cases[] = {{HorizontalAlign::Left, 0, 60},
                          {HorizontalAlign::Center, 90, 150},
                          {HorizontalAlign::Right, 180, 240}};
    for (const Case& c : cases) {
        // Ink of the previous case would otherwise widen the extent measured next.
        Clear();
        TextStyle style;
        style.horizontal = c.align;
        style.vertical = VerticalAlign::Middle;
        context().DrawText("Wii", style, {0, 0, kW, kH});
        Ink ink = Measure();
        EXPECT_GE(ink.minX, c.minX) << static_cast<int>(c.align);
        EXPECT_LE(ink.maxX, c.maxX) << static_cast<int>(c.align);
    }
}

TEST_F(TextTest, TurnedTextIsTurnedAboutItsRectanglesCentre) {
    // A left-aligned line turned half a turn ends up on the right, upside down.
    TextStyle style;
    style.horizontal = HorizontalAlign::Left;
    style.vertical = VerticalAlign::Middle;
    context().DrawText("Wii", style, {0, 0, kW, kH}, 180.0f);
    Ink ink = Measure();
    // With no ink minX is 240 and maxX is -1, which would satisfy both limits below, so the count
    // is checked first.
    EXPECT_GT(ink.count, 0);
    // A half turn maps x to 240 - x, so ink within 0 to 60 lands within 180 to 240.
    EXPECT_GE(ink.minX, 180);
    EXPECT_LE(ink.maxX, kW);
}

TEST_F(TextTest, WrappingBreaksAtSpacesAndBetweenJapaneseCharacters) {
    TextStyle style;
    style.size = 20;
    Vector2 oneLine = context().MeasureText("x", style);
    float longWord = context().MeasureText("unbreakablewordhere", style).x;
    style.wrap = true;
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    // At size 20 the Japanese glyphs are about 20 wide, so four fit in 90 and eight need two
    // lines.
    const Case cases[] = {
        {"one two three", 1000, 1},
        {"one two three", 60, 3},
        {"ステージステージ", 90, 2},
        {"first\nsecond", 1000, 2},
    };
    for (const Case& c : cases) {
        Vector2 size = context().MeasureText(c.text, style, c.width);
        EXPECT_FLOAT_EQ(size.y, oneLine.y * static_cast<float>(c.lines)) << c.text << " in " << c.width;
        if (c.lines > 1) {
            EXPECT_LE(size.x, c.width) << c.text;
        }
    }
    // A word longer than the width is cut between letters rather than overflowing.
    Vector2 cut = context().MeasureText("unbreakablewordhere", style, 40);
    EXPECT_LE(cut.x, 40);
    // Lines hold at most 40 pixels, so a word 190 wide would need at least 5 of them.
    EXPECT_GE(cut.y, oneLine.y * std::ceil(longWord / 40));
}

TEST_F(TextTest, UnchangedTextIsLaidOutOnce) {
    TextRenderer text;
    TextStyle style;
    const TextLayout& first = text.Layout("Hearts: 25", style, 0);
    // Equal addresses show that the cached entry itself came back.
    EXPECT_EQ(&text.Layout("Hearts: 25", style, 0), &first);
    style.size = 30;
    // Size is part of the key, so this is a separate entry, and adding it doesn't move the first.
    EXPECT_NE(&text.Layout("Hearts: 25", style, 0), &first);
}

}  // namespace
}  // namespace engine
