#include "game/play/cleared.hpp"

#include "engine/core/time.hpp"
#include "game/play/game_speed.hpp"

namespace game {

void Cleared::Awake() {
    Instance = this;
}

void Cleared::Start() {
    // Only the time scale: the physics step is left to whoever set it. The clear track belongs to
    // the music player, which does not exist yet.
    engine::Time::SetTimeScale(static_cast<float>(GameSpeed::SpeedScale));
}

}  // namespace game
