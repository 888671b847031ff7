#pragma once

#include <string>
#include <vector>

#include "engine/core/per_runtime.hpp"

namespace game {

struct StringUtils {
    static constexpr const char* kPasswordAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
    // length characters, each drawn uniformly from the alphabet with the system's secure random
    // source: account names and passwords must not follow from the game's seeded generator.
    static std::string GeneratePassword(int length);
    // Draws that tests have written down, handed out first and in order.
    static inline engine::PerRuntime<std::vector<std::string>> ScriptedDraws;
};

}  // namespace game
