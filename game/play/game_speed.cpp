/*
 * Turns SpeedScale into engine time: normal speed sets both the time scale and the physics step,
 * aiming halves just the time scale.
 */
#include "game/play/game_speed.hpp"

#include "engine/core/time.hpp"

namespace game {

void GameSpeed::SetNormalSpeed() {
    engine::Time::timeScale = static_cast<float>(SpeedScale);
    engine::Time::fixedDeltaTime = static_cast<float>(SpeedScale) * 0.02f;
}

void GameSpeed::SetAimingSpeed() {
    engine::Time::timeScale = static_cast<float>(SpeedScale) * 0.5f;
}

}  // namespace game
