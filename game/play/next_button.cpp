/*
 * Hides the button when no next stage exists; a press moves on through Cleaver2DDemoManager if
 * everything is unlocked, and otherwise asks HintManager for the skip alert. If the manager it
 * needs is absent, the press does nothing.
 */
#include "game/play/next_button.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/rewards/hint_manager.hpp"
#include "game/save/level_lock_checker.hpp"

namespace game {

void NextButton::Start() {
    if (!LevelLockChecker::ExistsNextLevel()) gameObject().SetActive(false);
}

void NextButton::NextPressed() {
    if (LevelLockChecker::IsAllUnlockedData()) {
        if (Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get()) manager->NextScene_Direct();
        return;
    }
    if (HintManager* hints = HintManager::Instance()) hints->ShowAlert_Skip_NoCountDown();
}

}  // namespace game
