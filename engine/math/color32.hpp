#pragma once

#include <cstdint>

namespace engine {

// One pixel as stored: 8-bit channels in memory order red, green, blue, alpha.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    constexpr bool operator==(const Color32&) const = default;
};

}  // namespace engine
