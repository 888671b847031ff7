/*
 * Sets the time scale and physics step from SpeedScale, which is read at each call: at 2, normal
 * speed gives 2.0 and 0.04 s, and aiming then gives 1.0 with the step still 0.04 s.
 */
#include "game/shell/game_speed.hpp"

#include "engine/core/time.hpp"

namespace game {

void GameSpeed::SetNormalSpeed() {
    engine::Time::SetTimeScale(static_cast<float>(SpeedScale));
    engine::Time::SetFixedDeltaTime(static_cast<float>(SpeedScale) * 0.02f);
}

void GameSpeed::SetAimingSpeed() {
    engine::Time::SetTimeScale(static_cast<float>(SpeedScale) * 0.5f);
}

}  // namespace game
