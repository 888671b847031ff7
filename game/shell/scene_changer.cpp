/*
 * Plays the click effect, then passes the scene name on, either straight to the engine's loader or
 * to the wipe's manager; with no manager present the second way clicks and loads nothing.
 */
#include "game/shell/scene_changer.hpp"

#include "engine/core/scene_manager.hpp"
#include "game/shell/scene_transition_manager.hpp"
#include "game/shell/se_manager.hpp"

namespace game {
namespace {

void PlayClick() {
    if (SEManager* se = SEManager::Instance.get(); se && se->Click) se->Click->Play();
}

}  // namespace

void SceneChanger::LoadScene(const std::string& n) {
    PlayClick();
    engine::SceneManager::LoadScene(n);
}

void SceneChanger::LoadSceneWithTransition(const std::string& n) {
    PlayClick();
    if (SceneTransitionManager* manager = SceneTransitionManager::Instance()) manager->SceneLoad(n);
}

}  // namespace game
