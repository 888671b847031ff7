#pragma once

#include <string>

namespace game {

struct StringUtils {
    static constexpr const char* kPasswordAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
    // length characters, each drawn uniformly from the alphabet with the system's secure random
    // source: account names and passwords must not follow from the game's seeded generator.
    static std::string GeneratePassword(int length);
};

}  // namespace game
