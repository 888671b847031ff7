/*
 * Places the main camera at one of a list of marker objects, either at once or through a tween.
 * Start chooses the first preset from a saved flag, and each later change records the new index
 * before it looks up the marker and camera, moving nothing if either is absent.
 */
#include "game/play/cam_posi_controller.hpp"

#include "engine/render/camera.hpp"
#include "engine/tween/tween.hpp"
#include "game/save/pref_keys.hpp"
#include "game/shell/se_manager.hpp"

namespace game {

void CamPosiController::Start() {
    // Read once: the flag belongs to the scene that was just reached.
    if (ReadPref(pref_keys::kCamPosiData) == 1) {
        ChangeCamPosi_NoAnim(1);
        WritePref(pref_keys::kCamPosiData, 0);
    } else {
        ChangeCamPosi_NoAnim(0);
    }
}

// Null for an index outside the list: with three markers, both -1 and 3 give null.
const engine::GameObject* CamPosiController::Marker(int index) const {
    if (index < 0 || index >= static_cast<int>(CamPosiTras.size())) return nullptr;
    return CamPosiTras[index].get();
}

void CamPosiController::ChangeCamPosi_NoAnim(int targetIndex) {
    currentCamPosiIndex = targetIndex;
    const engine::GameObject* marker = Marker(targetIndex);
    engine::Camera* camera = engine::Camera::main();
    if (marker && camera) camera->transform().setPosition(marker->transform().position());
}

void CamPosiController::ChangeCamPosi(int targetIndex) {
    if (SEManager* se = SEManager::Instance.get(); se && se->Button) se->Button->Play();
    currentCamPosiIndex = targetIndex;
    const engine::GameObject* marker = Marker(targetIndex);
    engine::Camera* camera = engine::Camera::main();
    if (marker && camera) {
        engine::Tween::Move(camera->transform(), marker->transform().position(), changeSpeed).SetEase(ease);
    }
}

void CamPosiController::ChangeCamPosi_InEdditor() {
    // From index 2 of 3, next is 3, which is not below the size, so the step goes to 0.
    const int next = currentCamPosiIndex + 1;
    ChangeCamPosi_NoAnim(next < static_cast<int>(CamPosiTras.size()) ? next : 0);
}

}  // namespace game
