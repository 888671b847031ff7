#include "game/shell/pointer_enter_script.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/transform.hpp"
#include "game/shell/se_manager.hpp"

namespace game {

void PointerEnterScript::Awake() {
    scale_Original = transform().localScale();
}

void PointerEnterScript::OnPointerEnter(engine::PointerEventData&) {
    // Reaching for a button ends the aiming whoosh of a cut that will not happen.
    if (SEManager* effects = SEManager::Instance.get(); effects && effects->Cutter) effects->Cutter->Stop();
    ScaleTo(scale_Original * 1.1f, 0.2f);
}

void PointerEnterScript::OnPointerClick(engine::PointerEventData&) {
    ScaleTo(scale_Original * 0.95f, 0.1f);
}

void PointerEnterScript::OnPointerExit(engine::PointerEventData&) {
    ScaleTo(scale_Original, 0.2f);
}

void PointerEnterScript::ScaleTo(engine::Vector3 scale, float seconds) {
    // The newest gesture wins: a click during the swell must not be undone when the swell ends.
    // Unscaled time, so buttons still answer while a panel holds the game still.
    tween_.Kill();
    tween_ = engine::Tween::Scale(transform(), scale, seconds).SetUpdate(true);
}

}  // namespace game
