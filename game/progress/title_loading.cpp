/*
 * Start asks for Home and keeps the operation in loadRequest.
 */
#include "game/progress/title_loading.hpp"

namespace game {

void TitleLoading::Start() {
    loadRequest = engine::SceneManager::LoadSceneAsync("Home");
}

}  // namespace game
