/*
 * Translates between AdMode values and their names; matching is exact and case-sensitive, and an
 * unknown name gives nullopt.
 */
#include "engine/host/ad_mode.hpp"

namespace engine {

std::optional<AdMode> AdModeFromName(std::string_view name) {
    if (name == "card") return AdMode::Card;
    if (name == "test") return AdMode::Test;
    if (name == "none") return AdMode::None;
    if (name == "fail") return AdMode::Fail;
    return std::nullopt;
}

std::string_view AdModeName(AdMode mode) {
    switch (mode) {
        case AdMode::Card:
            return "card";
        case AdMode::Test:
            return "test";
        case AdMode::None:
            return "none";
        case AdMode::Fail:
            return "fail";
    }
    // Reached only by a value outside the four enumerators, since each of those returns above.
    return "card";
}

}  // namespace engine
