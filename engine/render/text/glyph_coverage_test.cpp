/*
 * Checks the missing-glyph list over covered, uncovered, repeated and empty text, with the default
 * font at size 24.
 */
#include "engine/render/text/glyph_coverage.hpp"

#include <gtest/gtest.h>

#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

class GlyphCoverageTest : public engine::RuntimeTest {};

TEST_F(GlyphCoverageTest, NamesEachCodePointNoFaceDrawsOnceInOrder) {
    struct Case {
        const char* label;
        const char* utf8;
        std::u32string missing;
    };
    // Private use code points stand for characters no face has. In the fifth case U+10FFFD comes
    // first and last, and is listed once, ahead of U+10FFFC.
    const Case cases[] = {
        {"Latin", "Kerf 1", U""},
        {"Japanese from the fallback", "ステージ", U""},
        {"Hangul and Chinese from further faces", "커线", U""},
        {"private use, twice", "a\U0010FFFDb\U0010FFFD", U"\U0010FFFD"},
        {"two unknown, in order", "\U0010FFFD\U0010FFFCK\U0010FFFD", U"\U0010FFFD\U0010FFFC"},
        {"empty", "", U""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MissingGlyphs("", 24, c.utf8), c.missing) << c.label;
    }
}

}  // namespace
}  // namespace engine
