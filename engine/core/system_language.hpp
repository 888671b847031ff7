#pragma once

#include <string_view>

namespace engine {

// The languages the host can report. Chinese stands for a locale that names neither script.
enum class SystemLanguage {
    Unknown,
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    English,
    French,
    German,
    Japanese,
    Korean,
    Russian,
    Spanish,
};

// The user's language from the environment, in the order the C library reads it for messages:
// the first entry of LANGUAGE, then LC_ALL, LC_MESSAGES and LANG. "C" and "POSIX" name no
// language. Read once; tests may override it.
SystemLanguage systemLanguage();
void SetSystemLanguageForTests(SystemLanguage language);

// "ja_JP.UTF-8", "zh_TW", "zh-Hant", "pt" … → the language it names.
SystemLanguage LanguageFromLocale(std::string_view locale);

}  // namespace engine
