/*
 * Turns a stage's player and clearer counts into a rate, then into the text for its card.
 */
#include "game/online/clear_rate.hpp"

#include <algorithm>
#include <cmath>

#include "game/shell/percent_format.hpp"

namespace game {

std::optional<float> HonestClearRate(int players, int clearers) {
    // Also keeps a count of zero away from the division.
    if (players < kPlayersForClearRate) return std::nullopt;
    const float rate = static_cast<float>(clearers) / static_cast<float>(players);
    return std::clamp(rate, 0.0f, 1.0f);
}

std::string ClearRateText(int players, int clearers, engine::SystemLanguage language) {
    const std::optional<float> rate = HonestClearRate(players, clearers);
    if (!rate) return language == engine::SystemLanguage::Japanese ? "新作" : "New";
    // 2 clearers of 6 players give 33.3333.
    const double percent = std::round(static_cast<double>(*rate) * 100.0 * 10000.0) / 10000.0;
    return FormatPercent(percent, 4, language);
}

}  // namespace game
