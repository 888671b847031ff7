#include "game/play/back_button.hpp"

#include "engine/core/game_object.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/save/pref_keys.hpp"

namespace game {

// Compares the stored scene index once, at the start, so a later change of the index leaves the
// button as it is.
void BackButton::Start() {
    if (ReadPref(pref_keys::kNowIndex) == Cleaver2DDemoManager::kNoBackSceneIndex)
        gameObject().SetActive(false);
}

}  // namespace game
