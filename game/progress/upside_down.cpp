/*
 * The chosen pass lives in the kUpsideDown pref, not in a field. Start applies it to the
 * backgrounds, while Change flips it and loads Home again, whose new switch reads it, so the pref
 * must be written before the load.
 */
#include "game/progress/upside_down.hpp"

#include "engine/core/scene_manager.hpp"
#include "game/save/pref_keys.hpp"
#include "game/shell/scene_transition_manager.hpp"

namespace game {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void UpsideDown::Start() {
    if (ReadPref(pref_keys::kStatus1_1) != 2) gameObject().SetActive(false);
    // Runs even when the switch has just hidden itself, so the remembered pass still picks the
    // background.
    if (ReadPref(pref_keys::kUpsideDown) == 1) Down();
}

void UpsideDown::Down() {
    Show(bg1, false);
    Show(bg2, true);
    WritePref(pref_keys::kUpsideDown, 1);
}

void UpsideDown::Up() {
    Show(bg1, true);
    Show(bg2, false);
    WritePref(pref_keys::kUpsideDown, 0);
}

void UpsideDown::Change() {
    WritePref(pref_keys::kUpsideDown, ReadPref(pref_keys::kUpsideDown) != 1 ? 1 : 0);
    WritePref(pref_keys::kCamPosiData, 1);
    if (engine::FindObjectOfType<SceneTransitionManager>()) {
        SceneTransitionManager::Instance()->SceneLoadInUpsideDown();
    } else {
        engine::SceneManager::LoadScene("Home");
    }
}

}  // namespace game
