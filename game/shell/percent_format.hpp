#pragma once

#include <string>

#include "engine/core/system_language.hpp"

namespace game {

// A percentage with a fixed number of decimals, written the way the language writes percentages:
// "33.3333%" in English and Japanese, "33,3333 %" in German, French, Spanish and Russian.
std::string FormatPercent(double percent, int decimals, engine::SystemLanguage language);

}  // namespace game
