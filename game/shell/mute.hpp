#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"

namespace game {

// The settings switch that silences the sound effects, remembered in "isMute".
class Mute : public engine::Behaviour {
public:
    // Shown while the effects are heard.
    engine::Ref<engine::GameObject> noMute;

    void MuteButton();

protected:
    void Start() override;

private:
    void Silence();
    void Unsilence();
};

}  // namespace game
