/*
 * Writes the label once, at start; an object without a text is left alone.
 */
#include "game/progress/cleared_count.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"
#include "game/save/level_lock_checker.hpp"

namespace game {

void ClearedCount::Start() {
    auto* label = gameObject().GetComponent<engine::Text>();
    if (!label) return;
    // Twice LastLevel, for the two passes: 240 means 120 stages each.
    label->setText(std::to_string(LevelLockChecker::ClearedCount()) + "/" +
                   std::to_string(2 * LevelLockChecker::LastLevel));
}

}  // namespace game
