#include "game/progress/one_unlock_manager.hpp"

#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/save/pref_keys.hpp"

namespace game {

void OneUnlockManager::UnlockStageClicked(std::string_view stageName, bool isUpsideDown) {
    unlockStageName = stageName;
    unlockIsUpsideDown = isUpsideDown;
    if (Alert_OneUnLock) Alert_OneUnLock->SetActive(true);
}

void OneUnlockManager::OneUnlock() {
    std::string key = pref_keys::StatusKey(unlockStageName, unlockIsUpsideDown);
    if (engine::PlayerPrefs::GetInt(key) != stage_status::kCleared) {
        engine::PlayerPrefs::SetInt(key, stage_status::kUnlocked);
    }
    WritePref(pref_keys::kCamPosiData, 1);
    // A copy: loading outside a frame frees the active scene, and its name with it, while the load runs.
    std::string home = engine::SceneManager::GetActiveScene().name();
    engine::SceneManager::LoadScene(home);
}

void OneUnlockManager::CloseAlert() {
    if (Alert_OneUnLock) Alert_OneUnLock->SetActive(false);
}

}  // namespace game
