#pragma once

#include <optional>
#include <string>

#include "engine/core/system_language.hpp"

namespace game {

// Fewer distinct players than this and a stage's clear rate says more about who tried it than
// about the stage: its card calls it new instead.
constexpr int kPlayersForClearRate = 5;

// Clearers over players (distinct players both), clamped to 0…1; none until enough have played.
std::optional<float> HonestClearRate(int players, int clearers);

// What a card shows: the rate × 100 with four decimals in the language's percent pattern, or
// the word for a stage too new to have one.
std::string ClearRateText(int players, int clearers, engine::SystemLanguage language);

}  // namespace game
