#include "game/play/next_button.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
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
    // The hint shop's skip alert, which sells this skip for a video, is not built yet.
    engine::Log::Info("ShowAlert_Skip_NoCountDown");
}

}  // namespace game
