#pragma once

#include <string_view>

namespace game {

// What an advertisement listener was made for.
enum class AdsType {
    UnKnown = 0,
    Endless = 1,
    Pass = 2,
    Respawn = 3,
    HolePass = 4,
    HoleRespawn = 5,
    PauseScreenAds = 6,
    OverScreenAds = 7,
};

std::string_view AdsTypeName(AdsType type);

}  // namespace game
