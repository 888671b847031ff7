/*
 * Describes the host from uname and turns a language value into its English name. Each function
 * stands alone, keeps no state and always returns some text, falling back to a general word when
 * the system call fails.
 */
#include "engine/core/system_info.hpp"

#include <sys/utsname.h>

namespace engine {

std::string DeviceModel() {
    utsname info{};
    // On failure the fields hold nothing useful, so the architecture is left out; otherwise an
    // x86_64 machine gives "Desktop (x86_64)".
    if (uname(&info) != 0) return "Desktop";
    return std::string("Desktop (") + info.machine + ")";
}

std::string OperatingSystemDescription() {
    utsname info{};
    if (uname(&info) != 0) return "Unknown";
    return std::string(info.sysname) + " " + info.release;
}

std::string SystemLanguageName(SystemLanguage language) {
    // There is no default label, so compilers can warn when a new enumerator is not handled.
    // Unknown, or a value outside the enumeration, ends at the return below.
    switch (language) {
        case SystemLanguage::Arabic:
            return "Arabic";
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::French:
            return "French";
        case SystemLanguage::German:
            return "German";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Korean:
            return "Korean";
        case SystemLanguage::Russian:
            return "Russian";
        case SystemLanguage::Spanish:
            return "Spanish";
        case SystemLanguage::Unknown:
            break;
    }
    return "Unknown";
}

}  // namespace engine
