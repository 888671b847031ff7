#include "game/play/cleared.hpp"

#include "engine/core/time.hpp"
#include "game/shell/game_speed.hpp"
#include "game/shell/main_sound_script.hpp"

namespace game {

void Cleared::Awake() {
    Instance = this;
}

void Cleared::Start() {
    // Only the time scale: the physics step is left to whoever set it.
    engine::Time::SetTimeScale(static_cast<float>(GameSpeed::SpeedScale));
    if (MainSoundScript* music = MainSoundScript::Instance()) music->Play(kClearTrack);
}

}  // namespace game
