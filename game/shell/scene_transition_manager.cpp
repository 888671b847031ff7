/*
 * Turns a move to a named scene, to the active scene again or to Home into a wipe request, and
 * hands back the answer of Request unchanged.
 */
#include "game/shell/scene_transition_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/shell/scene_transition.hpp"

namespace game {
namespace {

// Always the wipe, with no delay before it starts.
bool Transit(const std::string& scene) {
    SceneTransition& transition = SceneTransition::Get();
    // Request uses the flag up, so it has to be set before each call; without it the scene would
    // load with no wipe.
    transition.useNextTransition = true;
    return transition.Request(scene, 0.0f);
}

}  // namespace

bool SceneTransitionManager::SceneLoad(const std::string& n) {
    engine::Log::Info("SceneLoad");
    return Transit(n);
}

bool SceneTransitionManager::SceneReload() {
    return Transit(engine::SceneManager::GetActiveScene().name());
}

bool SceneTransitionManager::SceneLoadInUpsideDown() {
    return Transit("Home");
}

}  // namespace game
