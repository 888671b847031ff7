/*
 * Adjusts the title screen once at Start, and only on a tall screen: the logo is scaled up and
 * each listed object moves left. Empty references are passed over.
 */
#include "game/shell/iphone_x_setting.hpp"

#include "game/shell/screen_shape.hpp"

namespace game {
namespace {

constexpr float kTallLogoScale = 1.5f;
// UI units.
constexpr float kSlide = 30.0f;

}  // namespace

void iPhoneXSetting::Start() {
    if (!IsTallScreen()) return;
    if (logo) logo->transform().setLocalScale({kTallLogoScale, kTallLogoScale, 1.0f});
    for (const engine::Ref<engine::GameObject>& object : SlideObjs) {
        if (!object) continue;
        engine::Vector3 position = object->transform().localPosition();
        // The shift is relative to where the object stands, so 100 becomes 70; a second run would
        // move it again.
        position.x -= kSlide;
        object->transform().setLocalPosition(position);
    }
}

}  // namespace game
