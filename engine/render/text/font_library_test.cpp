/*
 * Checks, against the font files installed on the machine, that the default faces together cover a
 * set of scripts and that a missing further face is skipped with a single warning.
 */
#include "engine/render/text/font_library.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

class FontLibraryTest : public engine::RuntimeTest {
protected:
    void TearDown() override { FontLibrary::SetFurtherFallbacks(further_); }
    // Copied when the fixture is built, before the test body can change the list, so TearDown can
    // restore it.
    std::vector<std::string> further_ = FontLibrary::furtherFallbacks();
};

TEST_F(FontLibraryTest, EveryScriptTheGameShowsHasAFaceThatDrawsIt) {
    FontLibrary fonts;
    FontPair pair = fonts.Get("", 24);
    struct Case {
        const char* script;
        char32_t codePoint;
    };
    const Case cases[] = {
        {"Latin", U'K'},
        {"Cyrillic", U'Ж'},
        {"Arabic", U'\u0643'},
        {"Arabic, joined", U'\uFEDB'},
        {"Japanese kana", U'ス'},
        {"Hangul", U'커'},
        {"simplified Chinese", U'线'},
        {"traditional Chinese", U'線'},
    };
    for (const Case& c : cases) {
        TTF_Font* font = pair.FontFor(c.codePoint);
        ASSERT_NE(font, nullptr) << c.script;
        // FontFor can return a font that lacks the glyph, so a non-null result is not enough.
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, c.codePoint)) << c.script;
    }
}

TEST_F(FontLibraryTest, AMissingFurtherFaceIsReportedOnceAndSkipped) {
    FontLibrary::SetFurtherFallbacks({"/nonexistent/Hangul.ttf", further_.front()});
    LogCapture log;
    FontLibrary fonts;
    FontPair small = fonts.Get("", 20);
    // A second size makes the library try the missing path again, which must not add a warning.
    fonts.Get("", 30);
    EXPECT_EQ(log.Count("Font not found: /nonexistent/Hangul.ttf"), 1);
    ASSERT_EQ(small.further.size(), 1u);
    EXPECT_TRUE(TTF_GlyphIsProvided32(small.FontFor(U'커'), U'커'));
}

}  // namespace
}  // namespace engine
