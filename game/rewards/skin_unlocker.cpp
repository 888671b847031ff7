/*
 * Compares the clears counted in Awake with a table of requirements; a skin counts as locked while
 * its requirement text is not empty.
 */
#include "game/rewards/skin_unlocker.hpp"

#include "game/save/level_lock_checker.hpp"

namespace game {

void SkinUnlocker::Awake() {
    clearedCount_sum = LevelLockChecker::ClearedCount();
    stageSum = 2 * LevelLockChecker::LastLevel;
}

// An index outside the table, negative ones included, needs 0 clears and so counts as unlocked.
int SkinUnlocker::Required(int index) {
    if (index < 0 || index >= static_cast<int>(kRequired.size())) return 0;
    return kRequired[static_cast<size_t>(index)];
}

std::string SkinUnlocker::UnlockText(int index) {
    const int needed = Required(index);
    if (clearedCount_sum >= needed) return "";
    // Reached for a locked skin only. CheckIsUnlocked_Ball goes through here too, so a mere check
    // also switches these images.
    if (checkImage) checkImage->SetActive(true);
    if (timeImage) timeImage->SetActive(false);
    if (shareImage) shareImage->SetActive(false);
    return std::to_string(clearedCount_sum) + "/" + std::to_string(needed) + " levels";
}

}  // namespace game
