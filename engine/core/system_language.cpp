#include "engine/core/system_language.hpp"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

std::optional<SystemLanguage> override_;

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

SystemLanguage Chinese(const std::string& rest) {
    if (rest.find("hant") != std::string::npos || rest.find("tw") != std::string::npos ||
        rest.find("hk") != std::string::npos || rest.find("mo") != std::string::npos)
        return SystemLanguage::ChineseTraditional;
    if (rest.find("hans") != std::string::npos || rest.find("cn") != std::string::npos ||
        rest.find("sg") != std::string::npos)
        return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
}

SystemLanguage Detect() {
    // LANGUAGE is a colon-separated preference list; the C library ignores it under the C locale.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        const std::string_view locale = value;
        if (locale == "C" || locale.starts_with("C.") || locale == "POSIX") break;
        if (const char* list = std::getenv("LANGUAGE"); list && *list) {
            const std::string_view first = std::string_view(list).substr(0, std::string_view(list).find(':'));
            if (SystemLanguage preferred = LanguageFromLocale(first); preferred != SystemLanguage::Unknown)
                return preferred;
        }
        return LanguageFromLocale(locale);
    }
    return SystemLanguage::Unknown;
}

}  // namespace

SystemLanguage LanguageFromLocale(std::string_view locale) {
    const std::string lowered = Lowered(locale.substr(0, locale.find_first_of(".@")));
    const std::size_t cut = lowered.find_first_of("_-");
    const std::string code = lowered.substr(0, cut);
    const std::string rest = cut == std::string::npos ? std::string() : lowered.substr(cut + 1);
    if (code == "ar") return SystemLanguage::Arabic;
    if (code == "zh") return Chinese(rest);
    if (code == "en") return SystemLanguage::English;
    if (code == "fr") return SystemLanguage::French;
    if (code == "de") return SystemLanguage::German;
    if (code == "ja") return SystemLanguage::Japanese;
    if (code == "ko") return SystemLanguage::Korean;
    if (code == "ru") return SystemLanguage::Russian;
    if (code == "es") return SystemLanguage::Spanish;
    return SystemLanguage::Unknown;
}

SystemLanguage systemLanguage() {
    if (override_) return *override_;
    static const SystemLanguage detected = Detect();
    return detected;
}

void SetSystemLanguageForTests(SystemLanguage language) {
    override_ = language;
}

}  // namespace engine
