/*
 * Prepares the home screen in two steps, the panel on waking and the rest on start, and passes
 * over whichever object the scene lacks.
 */
#include "game/progress/home_scene_manager.hpp"

#include "game/progress/editor_locker.hpp"
#include "game/save/level_lock_checker.hpp"

namespace game {

void HomeSceneManager::Awake() {
    if (signObj) signObj->SetActive(true);
}

void HomeSceneManager::Start() {
    if (engine::GameObject* effect = engine::GameObject::Find(kCarriedClearEffect)) engine::Destroy(effect);
    if (auto* locker = engine::FindObjectOfType<EditorLocker>()) {
        locker->CheckUnlocked(LevelLockChecker::ClearedCount());
    }
}

}  // namespace game
