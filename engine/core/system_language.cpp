/*
 * Decides which language the program runs in. systemLanguage() takes the first answer from three
 * sources: the test override, the choice stored in the current runtime, and the environment. The
 * environment path picks a locale variable, lets the LANGUAGE list refine it, and matches the
 * lowered language code against the supported ones.
 */
#include "engine/core/system_language.hpp"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"

namespace engine {
namespace {

// One value for the whole process, unlike the choice below, which each runtime keeps for itself.
std::optional<SystemLanguage> override_;

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The parts are views into the given text, which must outlive them. A separator at the very end
// adds no empty part, but two in a row do.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const std::size_t cut = text.find_first_of(separators);
        parts.push_back(text.substr(0, cut));
        if (cut == std::string_view::npos) break;
        text.remove_prefix(cut + 1);
    }
    return parts;
}

// The subtags after "zh": a script (Hans, Hant) decides; without one the region does, since
// zh_TW, zh_HK and zh_MO are written in traditional characters and zh_CN, zh_SG in simplified.
SystemLanguage Chinese(const std::vector<std::string_view>& subtags) {
    // Scripts are sought in all subtags before any region counts, so "zh_Hant_CN" is traditional.
    for (std::string_view tag : subtags) {
        if (tag == "hant") return SystemLanguage::ChineseTraditional;
        if (tag == "hans") return SystemLanguage::ChineseSimplified;
    }
    for (std::string_view tag : subtags) {
        if (tag == "tw" || tag == "hk" || tag == "mo") return SystemLanguage::ChineseTraditional;
        if (tag == "cn" || tag == "sg" || tag == "my") return SystemLanguage::ChineseSimplified;
    }
    return SystemLanguage::Chinese;
}

// The messages locale the C library would use, or empty for none.
std::string_view MessagesLocale() {
    // The first variable that is set and not empty wins, so LC_ALL overrides the other two.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) return value;
    }
    return {};
}

bool NamesNoLanguage(std::string_view locale) {
    return locale.empty() || locale == "C" || locale.starts_with("C.") || locale == "POSIX";
}

}  // namespace

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // Cuts the encoding and modifier, then lowers the case: "zh_TW.UTF-8" becomes "zh_tw" and
    // splits into "zh" and "tw". The subtags point into this string, so it must stay alive to the
    // end.
    const std::string lowered = Lowered(locale.substr(0, locale.find_first_of(".@")));
    const std::vector<std::string_view> subtags = Split(lowered, "_-");
    if (subtags.empty()) return SystemLanguage::Unknown;
    const std::string_view code = subtags.front();
    if (code == "ar") return SystemLanguage::Arabic;
    if (code == "zh") return Chinese(std::vector<std::string_view>(subtags.begin() + 1, subtags.end()));
    if (code == "en") return SystemLanguage::English;
    if (code == "fr") return SystemLanguage::French;
    if (code == "de") return SystemLanguage::German;
    if (code == "ja") return SystemLanguage::Japanese;
    if (code == "ko") return SystemLanguage::Korean;
    if (code == "ru") return SystemLanguage::Russian;
    if (code == "es") return SystemLanguage::Spanish;
    return SystemLanguage::Unknown;
}

SystemLanguage LanguageFromEnvironment() {
    const std::string_view locale = MessagesLocale();
    // Tested before LANGUAGE is read, so a "C" or "POSIX" locale gives Unknown whatever that list
    // says.
    if (NamesNoLanguage(locale)) return SystemLanguage::Unknown;
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        // A preference list such as "pt_BR:ja:en": the first one we have words for.
        for (std::string_view entry : Split(list, ":")) {
            if (SystemLanguage preferred = LanguageFromLocale(entry); preferred != SystemLanguage::Unknown)
                return preferred;
        }
    }
    // Reached when the list is missing or names no supported language.
    return LanguageFromLocale(locale);
}

struct LanguageChoice {
    std::optional<SystemLanguage> language;
};

SystemLanguage systemLanguage() {
    if (override_) return *override_;
    // TryCurrent lets this work without a live runtime, falling through to the environment.
    if (Runtime* runtime = Runtime::TryCurrent()) {
        if (auto chosen = runtime->locals().At<LanguageChoice>(RuntimeLocalSlot<LanguageChoice>()).language)
            return *chosen;
    }
    // Read once per process; later changes to the environment have no effect.
    static const SystemLanguage detected = LanguageFromEnvironment();
    return detected;
}

void SetSystemLanguageForTests(std::optional<SystemLanguage> language) {
    override_ = language;
}

void SetLanguageChoice(std::optional<SystemLanguage> language) {
    // Needs a live runtime on this thread. An empty optional drops the choice, so the environment
    // decides again.
    RuntimeLocal<LanguageChoice>().language = language;
}

}  // namespace engine
