#include "game/progress/transition_load.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/shell/scene_transition_manager.hpp"

namespace game {

bool LoadThroughTransition(const std::string& scene) {
    // Looked up without the accessor, whose "is nothing" line would only repeat what the
    // fallback already says by working.
    if (engine::FindObjectOfType<SceneTransitionManager>()) {
        return SceneTransitionManager::Instance()->SceneLoad(scene);
    }
    return engine::SceneManager::LoadScene(scene);
}

}  // namespace game
