#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/image.hpp"

namespace game {

// The music and sound-effect switches of the settings screen. The stored flags are inverted:
// "isEnabledBGM" and "isEnabledSE" are 1 while the sound is OFF.
class PlayerSetting : public engine::Behaviour {
public:
    // The images of the music and sound-effect buttons.
    engine::Ref<engine::Image> bgm;
    engine::Ref<engine::Image> se;
    // A button's colour while its sound is on.
    engine::Color clearedColor;

    void BGMButton();
    void SEButton();
    // Bound to buttons of the settings screen that have nothing to open on this platform.
    void RateButton() {}
    void MoreAppButton() {}
    void ShareButton() {}

protected:
    void Start() override;
};

}  // namespace game
