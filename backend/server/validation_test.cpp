/*
 * Pins down the results of the validation and date helpers with fixed inputs and no database or
 * network. The functions that look for a problem return an empty string for good input and a
 * message otherwise, so the tests mostly compare with "" and only one looks inside the message.
 * Limits are tried on both sides: the largest accepted value, then one step beyond it.
 */
#include "backend/server/validation.hpp"

#include <gtest/gtest.h>

#include "backend/server/records.hpp"

namespace backend::server {
namespace {

using nlohmann::json;

struct Utf8Case {
    // Printed when the case fails, since the raw bytes would say little.
    const char* what;
    std::string text;
    // Empty when the text must be refused, which keeps bad input apart from a valid text of length
    // 0.
    std::optional<size_t> length;
};

TEST(Utf8Length, CountsCharactersAndRefusesWhatIsNotUtf8) {
    const std::vector<Utf8Case> cases = {
        {"ASCII", "Kerfwell", 8},
        {"two, three and four bytes", "é名😀", 3},
        {"empty", "", 0},
        {"a lead byte at the end", "ab\xE5", std::nullopt},
        {"a sequence cut short", "\xE5\x90", std::nullopt},
        {"a stray continuation byte", "\x80", std::nullopt},
        {"an overlong slash", "\xC0\xAF", std::nullopt},
        {"an overlong three-byte form", "\xE0\x80\xAF", std::nullopt},
        {"a surrogate", "\xED\xA0\x80", std::nullopt},
        {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
        {"a five-byte lead", "\xF8\x88\x80\x80\x80", std::nullopt},
    };
    for (const Utf8Case& c : cases) EXPECT_EQ(Utf8Length(c.text), c.length) << c.what;
}

TEST(TextProblem, LimitsCountCharactersNotBytes) {
    std::string forty;
    // The character takes three bytes, so forty of them are 120 bytes and would fail a limit
    // counted in bytes.
    for (int i = 0; i < 40; ++i) forty += "切";
    EXPECT_EQ(TextProblem("title", forty, 40), "");
    EXPECT_NE(TextProblem("title", forty + "a", 40), "");
    EXPECT_NE(TextProblem("title", "line\nbreak", 40), "");
}

TEST(LayoutProblem, TakesRecordsOfEightToTenNumbersUpToOneHundredAndOne) {
    const json ball = json::array({-1, 1.5, -3.25, 0, 5, 0, 1, 1, 1, 1});
    json layout = json::array();
    for (int i = 0; i < 101; ++i) layout.push_back(ball);
    EXPECT_EQ(LayoutProblem(layout, nullptr), "");
    layout.push_back(ball);
    EXPECT_NE(LayoutProblem(layout, nullptr), "");
    EXPECT_EQ(LayoutProblem(json::parse("[[10, 0, 0, 330, 2, 0, 3, 2]]"), nullptr), "");
    // Numbers written as 10.0 and 2.0 parse as floating point, unlike the plain integers above,
    // and must be accepted all the same.
    EXPECT_EQ(LayoutProblem(json::parse("[[10.0, 0, 0, 0, 2.0, 0, 1, 1, 1, 1]]"), nullptr), "");
    const std::string problem = LayoutProblem(json::parse("[[10, 0, 0, 0, 0, 0, 1, 3, 1, 1]]"), nullptr);
    EXPECT_NE(problem.find("record 0, field \"layer index\""), std::string::npos) << problem;
    // The callback turns down 3, which is this record's first number.
    EXPECT_NE(LayoutProblem(json::parse("[[3, 0, 0, 0, 0, 0, 1, 1, 1, 1]]"), [](int i) { return i != 3; }),
              "");
}

TEST(DayNumbers, CountWholeDaysFromTheFirstOfJanuary2017) {
    EXPECT_EQ(DaysFromBase(2017, 1, 1), 0);
    EXPECT_EQ(DaysFromBase(2017, 1, 31), 30);
    EXPECT_EQ(DaysFromBase(2018, 1, 1), 365);
    // Three years of 365 days, then January and a leap February of 2020: 1095 + 31 + 29 = 1155.
    EXPECT_EQ(DaysFromBase(2020, 3, 1), 365 * 3 + 31 + 29);
}

TEST(IsoDate, WritesUtcWithMilliseconds) {
    EXPECT_EQ(IsoDate(0), "1970-01-01T00:00:00.000Z");
    // The first number is midnight of 29 February 2000 and the second is one millisecond short of
    // a day, so both the leap day and the last millisecond are covered.
    EXPECT_EQ(IsoDate(951782400000 + 86'399'999), "2000-02-29T23:59:59.999Z");
    EXPECT_EQ(IsoDate(1798239004123), "2026-12-25T22:50:04.123Z");
}

}  // namespace
}  // namespace backend::server
