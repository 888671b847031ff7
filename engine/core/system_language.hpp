#pragma once

#include <optional>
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

// The user's language, read from the environment once (see LanguageFromEnvironment). Tests may
// override it; an empty override goes back to the environment.
SystemLanguage systemLanguage();
void SetSystemLanguageForTests(std::optional<SystemLanguage> language);
// The player's own choice for the current runtime, which wins over the environment; none goes
// back to the system's language.
void SetLanguageChoice(std::optional<SystemLanguage> language);

// The language the environment asks for, read now, the way the C library chooses message
// catalogues: the messages locale is LC_ALL, else LC_MESSAGES, else LANG; "C" and "POSIX" (or
// nothing set) name no language and silence LANGUAGE too. Otherwise the first entry of the
// LANGUAGE list that names a known language wins over the locale.
SystemLanguage LanguageFromEnvironment();

// "ja_JP.UTF-8", "zh_TW", "zh-Hant", "pt" … → the language it names.
SystemLanguage LanguageFromLocale(std::string_view locale);

}  // namespace engine
