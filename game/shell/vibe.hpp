#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"

namespace game {

// The settings switch for vibration, remembered in "isNoVibe".
class Vibe : public engine::Behaviour {
public:
    // Shown while vibration is on.
    engine::Ref<engine::GameObject> vibeMark;

    void VibeButton();

protected:
    void Start() override;

private:
    void SwitchOn();
    void SwitchOff();
};

// One default haptic pulse, unless vibration is switched off.
void HapticPulse();

}  // namespace game
