/*
 * Exercises textures and sprites on the CPU side: loading from files, the fallback to the
 * placeholder, pixel access, PNG encoding, and a sprite's bounds and texture coordinates. The
 * texture tests share a fixture that points the content root at a temporary folder, so a test
 * writes the files it needs there and loads them by name. Several tests count captured log lines
 * to show that a message appears once or not at all.
 */
#include "engine/render/texture.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/png_encoder.hpp"
#include "engine/render/sprite.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

// Gives each test a content root of its own and an empty name cache, and puts the earlier root
// back afterwards.
class TextureTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root_ =
            std::filesystem::temp_directory_path() / ("kerfwell_texture_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        previousRoot_ = Resources::contentRoot();
        Resources::SetContentRoot(root_.string());
        // The cache is keyed by name, not by resolved path, so an entry made under another root
        // would answer for a file of this one.
        Texture::ClearCache();
    }
    void TearDown() override {
        Resources::SetContentRoot(previousRoot_);
        Texture::ClearCache();
        std::filesystem::remove_all(root_);
    }

    std::filesystem::path root_;
    std::string previousRoot_;
};

TEST_F(TextureTest, UnusableFilesGiveThePlaceholderAndOneLogLine) {
    // A regular file whose bytes are no image, so Load gets past the existence check and fails in
    // IMG_Load.
    std::ofstream(root_ / "broken.png") << "not a picture";
    struct Case {
        const char* name;
        const char* line;
    };
    const Case cases[] = {{"missing.png", "Texture not found: missing.png"},
                          {"Sprites/missing.svg", "Texture not found: Sprites/missing.svg"}};
    for (const Case& c : cases) {
        LogCapture log;
        auto texture = Texture::Load(c.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isPlaceholder());
        EXPECT_EQ(texture->width(), 64);
        EXPECT_TRUE(log.Contains(c.line)) << c.name;
        // The failed name is cached with the placeholder, so a second load adds no line.
        Texture::Load(c.name);
        EXPECT_EQ(log.lines().size(), 1u) << "reported again";
    }
    LogCapture log;
    auto broken = Texture::Load("broken.png");
    EXPECT_TRUE(broken->isPlaceholder());
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind at position 0 tests for a prefix; the rest of the line is SDL_image's own error text
    // and is left open.
    EXPECT_EQ(log.lines()[0].rfind("Texture unreadable: broken.png", 0), 0u) << log.lines()[0];
}

// Cells are 8 pixels wide, so x = 8 starts the second, black cell, and (8, 8) is magenta again,
// one cell along the diagonal.
TEST_F(TextureTest, PlaceholderIsAMagentaAndBlackChecker) {
    auto texture = Texture::Placeholder();
    EXPECT_EQ(texture->GetPixel(0, 0).r, 255);
    EXPECT_EQ(texture->GetPixel(0, 0).b, 255);
    EXPECT_EQ(texture->GetPixel(8, 0).r, 0);
    EXPECT_EQ(texture->GetPixel(8, 8).g, 0);
    EXPECT_EQ(texture->GetPixel(8, 8).r, 255);
}

TEST_F(TextureTest, PixelsGoInRowByRowFromTheTopAndReadBackWhereTheyWereWritten) {
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 128};
    const std::vector<Color32> pixels{red, green, blue, red, green, blue};
    Texture texture(3, 2, pixels, "rows");
    ASSERT_EQ(texture.width(), 3);
    ASSERT_EQ(texture.height(), 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(texture.GetPixel(i % 3, i / 3), pixels[i]) << i;
    texture.SetPixel(1, 1, red);
    EXPECT_EQ(texture.GetPixel(1, 1), red);
    EXPECT_EQ(texture.GetPixel(1, 0), green) << "the row above changed";
    struct Outside {
        int x;
        int y;
    };
    // One step past each of the four edges; 3 and 2 are the width and height, the first indices
    // outside.
    for (Outside o : {Outside{-1, 0}, Outside{3, 0}, Outside{0, -1}, Outside{0, 2}}) {
        texture.SetPixel(o.x, o.y, red);
        EXPECT_EQ(texture.GetPixel(o.x, o.y), (Color32{0, 0, 0, 0})) << o.x << "," << o.y;
    }
    // Reads everything again to show that the ignored writes touched no pixel inside. Index 4 is x
    // = 4 % 3 = 1, y = 4 / 3 = 1, the one set to red above.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(texture.GetPixel(i % 3, i / 3), i == 4 ? red : pixels[i]) << i;
}

TEST_F(TextureTest, APixelCountThatDoesNotFitTheSizeGivesOneClearPixelAndALogLine) {
    struct Case {
        int width;
        int height;
        size_t count;
    };
    // 2x2 needs 4 pixels, so 3 is too few and 5 too many. 0x3 with 0 pixels agrees by product yet
    // is refused for its zero width, and -1x2 for its negative one.
    for (const Case& c : {Case{2, 2, 3}, Case{2, 2, 5}, Case{0, 3, 0}, Case{-1, 2, 2}}) {
        LogCapture log;
        Texture texture(c.width, c.height, std::vector<Color32>(c.count, Color32{9, 9, 9, 255}), "odd");
        EXPECT_EQ(texture.width(), 1);
        EXPECT_EQ(texture.height(), 1);
        EXPECT_EQ(texture.GetPixel(0, 0), (Color32{0, 0, 0, 0}));
        EXPECT_EQ(log.lines().size(), 1u) << c.width << "x" << c.height << " from " << c.count;
    }
}

TEST_F(TextureTest, LoadsPngAndSvgFilesOnceAndKeepsTheirSize) {
    const Texture plain(12, 7, std::vector<Color32>(12 * 7, Color32{10, 20, 30, 255}), "plain");
    ASSERT_TRUE(SavePng(plain, (root_ / "plain.png").string()));
    std::ofstream(root_ / "box.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                                     << R"(<rect width="40" height="20" fill="#ff8000"/></svg>)";
    struct Case {
        const char* name;
        int width;
        int height;
    };
    for (const Case& c : {Case{"plain.png", 12, 7}, Case{"box.svg", 40, 20}}) {
        LogCapture log;
        auto texture = Texture::Load(c.name);
        EXPECT_FALSE(texture->isPlaceholder()) << c.name;
        EXPECT_EQ(texture->width(), c.width);
        EXPECT_EQ(texture->height(), c.height);
        // Compares pointers: the second load must return the same object from the cache, not an
        // equal copy.
        EXPECT_EQ(Texture::Load(c.name), texture);
        EXPECT_TRUE(log.lines().empty());
    }
}

// The stage checks and the solver only simulate: their runtimes read no art, silently, and a
// runtime that reads files again finds them.
TEST_F(TextureTest, ARuntimeThatReadsNoFilesGetsThePlaceholderSilently) {
    // A readable file is there, so getting the placeholder shows that it was left unread, not that
    // it was missing.
    const Texture plain(12, 7, std::vector<Color32>(12 * 7, Color32{10, 20, 30, 255}), "plain");
    ASSERT_TRUE(SavePng(plain, (root_ / "plain.png").string()));
    Texture::SetFilesRead(false);
    {
        LogCapture log;
        EXPECT_TRUE(Texture::Load("plain.png")->isPlaceholder());
        EXPECT_TRUE(Texture::Load("missing.png")->isPlaceholder());
        EXPECT_TRUE(log.lines().empty());
    }
    Texture::SetFilesRead(true);
    // Finds the real file because the loads above did not store the placeholder under this name.
    auto texture = Texture::Load("plain.png");
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->width(), 12);
}

TEST_F(TextureTest, EncodedPngBytesDecodeToTheSamePixels) {
    Texture texture(3, 2, std::vector<Color32>(6, Color32{200, 100, 50, 128}), "solid");
    std::vector<uint8_t> bytes = EncodePng(texture);
    // A PNG opens with an 8-byte signature whose second to fourth bytes spell PNG; the assertion
    // ends the test before short output is indexed.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(bytes[2], 'N');
    EXPECT_EQ(bytes[3], 'G');
    // The final 1 makes SDL_image close the stream, which reads `bytes` in place, so the vector
    // must outlive the call.
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    ASSERT_NE(decoded, nullptr);
    // The decoder chooses its own surface format, so the result is converted before a pixel is
    // read as a Uint32.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    Uint8 r, g, b, a;
    SDL_GetRGBA(*static_cast<Uint32*>(rgba->pixels), rgba->format, &r, &g, &b, &a);
    EXPECT_EQ(std::vector<int>({r, g, b, a}), std::vector<int>({200, 100, 50, 128}));
    EXPECT_EQ(rgba->w, 3);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(decoded);
}

// `region` is in pixels, `bounds` in units measured from the pivot, and `uv` in fractions of the
// texture's size.
struct SpriteCase {
    const char* label;
    Rect region;
    Vector2 pivot;
    float pixelsPerUnit;
    Rect bounds;
    Rect uv;
};

class SpriteTest : public engine::RuntimeTest {};

TEST_F(SpriteTest, RegionPivotAndScaleGiveBoundsAndTextureCoordinates) {
    auto texture = std::make_shared<Texture>(256, 256, std::vector<Color32>(256 * 256), "atlas");
    // The expected size is region / pixelsPerUnit, and the origin is minus pivot times size. The
    // packed region is 128 / 64 = 2 units wide and starts at -0.5 * 2 = -1; its uv x is 64 / 256 =
    // 0.25.
    const SpriteCase cases[] = {
        {"whole, centred", {0, 0, 256, 256}, {0.5f, 0.5f}, 128, {-1, -1, 2, 2}, {0, 0, 1, 1}},
        {"packed region", {64, 0, 128, 128}, {0.5f, 0.5f}, 64, {-1, -1, 2, 2}, {0.25f, 0, 0.5f, 0.5f}},
        {"lower-left pivot", {0, 0, 256, 256}, {0, 0}, 128, {0, 0, 2, 2}, {0, 0, 1, 1}},
        {"top-right pivot",
         {0, 128, 128, 128},
         {1, 1},
         100,
         {-1.28f, -1.28f, 1.28f, 1.28f},
         {0, 0.5f, 0.5f, 0.5f}},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto sprite = Sprite::Create(texture, c.region, c.pivot, c.pixelsPerUnit);
        Rect b = sprite->bounds();
        Rect uv = sprite->uvRect();
        for (auto [actual, expected] : {std::pair{b.x, c.bounds.x},
                                        {b.y, c.bounds.y},
                                        {b.width, c.bounds.width},
                                        {b.height, c.bounds.height},
                                        {uv.x, c.uv.x},
                                        {uv.y, c.uv.y},
                                        {uv.width, c.uv.width},
                                        {uv.height, c.uv.height}}) {
            EXPECT_NEAR(actual, expected, 1e-5f);
        }
    }
}

}  // namespace
}  // namespace engine
