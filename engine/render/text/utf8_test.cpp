/*
 * Checks DecodeUtf8 against a table of well-formed and malformed inputs, naming a failing case by
 * its label.
 */
#include "engine/render/text/utf8.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf8Test, DecodesCodePointsAndReplacesMalformedBytes) {
    struct Case {
        const char* label;
        std::string input;
        std::u32string expected;
    };
    // Decoding resumes one byte after a failure, so ED A0 80 gives three replacements: the
    // surrogate fails at ED, then A0 and 80 fail as lead bytes.
    const Case cases[] = {
        {"ascii", "Cut!", U"Cut!"},
        {"japanese", "ステージ", U"ステージ"},
        {"mixed with emoji", "a\xF0\x9F\x98\x80z", U"a\U0001F600z"},
        {"lone continuation byte", "a\x80z", U"a\uFFFDz"},
        {"truncated sequence at the end", "a\xE3\x82", U"a\uFFFD\uFFFD"},
        {"overlong encoding", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"empty", "", U""},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.input), c.expected) << c.label;
}

}  // namespace
}  // namespace engine
