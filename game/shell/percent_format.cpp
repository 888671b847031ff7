#include "game/shell/percent_format.hpp"

#include <cstdio>

namespace game {

std::string FormatPercent(double percent, int decimals, engine::SystemLanguage language) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, percent);
    std::string number = digits;
    using engine::SystemLanguage;
    switch (language) {
        case SystemLanguage::French:
        case SystemLanguage::German:
        case SystemLanguage::Russian:
        case SystemLanguage::Spanish:
            for (char& c : number) {
                if (c == '.') c = ',';
            }
            // A no-break space, so the sign never wraps away from its number.
            return number + "\u00A0%";
        default:
            return number + "%";
    }
}

}  // namespace game
