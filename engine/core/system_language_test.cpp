/*
 * Checks the two functions that turn locale text into a SystemLanguage, each from a table of cases
 * run in one loop. LanguageFromLocale gets its string directly and needs no setup.
 * LanguageFromEnvironment reads process-wide variables, so its fixture saves them before the test
 * body changes them and restores them afterwards. The checks are non-fatal, so one failing row
 * does not hide the rows after it.
 */
#include "engine/core/system_language.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

using L = SystemLanguage;

// The rows cover both separators, mixed case, and suffixes after a dot or an at sign. For Chinese
// a script decides first, then the region, and a bare "zh" stays Chinese. Unlisted languages and
// empty names must give Unknown.
TEST(LanguageFromLocaleTest, MapsLocaleNamesToLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", L::Japanese},
        {"en_US.UTF-8", L::English},
        {"en_GB", L::English},
        {"EN_us.utf8", L::English},
        {"de_DE@euro", L::German},
        {"fr_CA", L::French},
        {"es_MX", L::Spanish},
        {"ru_RU.KOI8-R", L::Russian},
        {"ko_KR", L::Korean},
        {"ar_EG", L::Arabic},
        {"zh_CN", L::ChineseSimplified},
        {"zh_SG.GB2312", L::ChineseSimplified},
        {"zh-Hans", L::ChineseSimplified},
        {"zh_TW", L::ChineseTraditional},
        {"zh_HK.UTF-8", L::ChineseTraditional},
        {"zh-Hant", L::ChineseTraditional},
        // The script outranks the region: simplified characters as written in Hong Kong.
        {"zh-Hans-HK", L::ChineseSimplified},
        {"zh-Hant-CN", L::ChineseTraditional},
        {"zh", L::Chinese},
        {"zh.UTF-8", L::Chinese},
        {"pt_BR", L::Unknown},
        {"nb_NO", L::Unknown},
        {"", L::Unknown},
        {"_", L::Unknown},
        {"C", L::Unknown},
        {"POSIX", L::Unknown},
    };
    for (const Case& c : cases) {
        // The quotes around the name keep the empty-string row recognisable in a failure message.
        EXPECT_EQ(LanguageFromLocale(c.locale), c.expected) << '"' << c.locale << '"';
    }
}

// Sets the locale variables for one test and puts the old ones back afterwards.
class LanguageFromEnvironmentTest : public ::testing::Test {
protected:
    // The position of a name here is also its slot in saved_, so both arrays must keep the same
    // length and order.
    static constexpr std::array<const char*, 4> kNames{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        for (size_t i = 0; i < kNames.size(); ++i) {
            // The value is copied into a string because a later setenv may invalidate the pointer
            // getenv returned. A variable that is not set leaves its slot empty.
            if (const char* value = std::getenv(kNames[i])) saved_[i] = value;
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < kNames.size(); ++i) Set(kNames[i], saved_[i]);
    }
    // Keeps an empty value apart from an absent one: "" is stored as an empty variable, while
    // nullopt removes it. The last argument of setenv makes it replace an existing value.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::array<std::optional<std::string>, 4> saved_;
};

// Each row gives all four variables and the expected language. With LANGUAGE "pt_BR:zh_TW:en" the
// first entry is unknown, so zh_TW wins before "en" is reached.
TEST_F(LanguageFromEnvironmentTest, FollowsTheOrderTheCLibraryReadsMessagesIn) {
    using V = std::optional<std::string>;
    struct Case {
        const char* label;
        V language, lcAll, lcMessages, lang;
        SystemLanguage expected;
    };
    const V unset;
    const Case cases[] = {
        {"nothing set", unset, unset, unset, unset, L::Unknown},
        {"LANG alone", unset, unset, unset, "ja_JP.UTF-8", L::Japanese},
        {"LC_MESSAGES over LANG", unset, unset, "de_DE.UTF-8", "en_US.UTF-8", L::German},
        {"LC_ALL over both", unset, "ko_KR.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", L::Korean},
        {"empty LC_ALL is not set", unset, "", unset, "ru_RU.UTF-8", L::Russian},
        {"C locale", unset, unset, unset, "C", L::Unknown},
        {"C.UTF-8 locale", unset, unset, unset, "C.UTF-8", L::Unknown},
        {"POSIX locale", unset, unset, unset, "POSIX", L::Unknown},
        {"LANGUAGE list over LANG", "ja:en", unset, unset, "en_US.UTF-8", L::Japanese},
        {"LANGUAGE skips what it has no words for", "pt_BR:zh_TW:en", unset, unset, "en_US.UTF-8",
         L::ChineseTraditional},
        {"LANGUAGE with nothing known falls back to the locale", "pt_BR:nl", unset, unset, "fr_FR.UTF-8",
         L::French},
        {"empty LANGUAGE entries", "::es", unset, unset, "en_US.UTF-8", L::Spanish},
        {"LANGUAGE is ignored under LC_ALL=C", "ja:en", "C", unset, "en_US.UTF-8", L::Unknown},
        {"LANGUAGE is ignored with no locale at all", "ja", unset, unset, unset, L::Unknown},
        {"LC_ALL=C hides LANG", unset, "C", unset, "ja_JP.UTF-8", L::Unknown},
        {"an unknown locale", unset, unset, unset, "pt_BR.UTF-8", L::Unknown},
    };
    for (const Case& c : cases) {
        // All four are written for every row, including the unset ones, so nothing carries over
        // from the previous row or the developer's own shell.
        Set("LANGUAGE", c.language);
        Set("LC_ALL", c.lcAll);
        Set("LC_MESSAGES", c.lcMessages);
        Set("LANG", c.lang);
        EXPECT_EQ(LanguageFromEnvironment(), c.expected) << c.label;
    }
}

}  // namespace
}  // namespace engine
