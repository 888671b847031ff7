/*
 * Reads a stage's stored rating, capped, and gives the earned sprite to that many icons in a row.
 */
#include "game/play/star_level.hpp"

#include <algorithm>

#include "engine/ui/image.hpp"
#include "game/save/player_data.hpp"
#include "game/save/star_rating.hpp"

namespace game {
int StarLevel::GetColourfulStarNum(std::string_view levelIndex) {
    starLevel = std::min(PlayerData::GetStarLevel(levelIndex), kMostStars);
    return starLevel;
}

void StarLevel::SetupStarLevel(int starLevel, engine::GameObject* starParent) const {
    if (!starParent) return;
    // Bounded by the children present: 5 for a row of three colours three, and 0 or less colours
    // none.
    const int earned = std::min(starLevel, starParent->transform().childCount());
    for (int i = 0; i < earned; ++i) {
        if (auto* icon = starParent->transform().GetChild(i)->gameObject().GetComponent<engine::Image>()) {
            icon->setSprite(iconColourfulSprite);
        }
    }
}

}  // namespace game
