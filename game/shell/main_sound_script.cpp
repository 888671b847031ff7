/*
 * Keeps one music player alive across scene loads: the first copy to wake takes the static
 * instance and later copies destroy themselves. Each frame Update moves the playlist on if the
 * source has gone quiet, going through Play, which scenes can also call without moving index.
 * Switching the music off only sets the volume to zero, so tracks still follow one another in
 * silence.
 */
#include "game/shell/main_sound_script.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "game/save/pref_keys.hpp"
#include "game/shell/back_key_routing.hpp"
#include "game/shell/game_speed.hpp"

namespace game {

void MainSoundScript::Awake() {
    // Every stage scene brings a copy; the music must not restart with each of them.
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    AS = gameObject().GetComponent<engine::AudioSource>();
    if (ReadPref(pref_keys::kIsEnabledBGM) != 0) {
        SoundOff();
    } else {
        SoundOn();
    }
    engine::DontDestroyOnLoad(&gameObject());
}

void MainSoundScript::Play(int i) {
    engine::Log::Info("Play");
    // Comes before the range check, so even a refused index restores the game speed.
    engine::Time::SetTimeScale(static_cast<float>(GameSpeed::SpeedScale));
    if (i < 0 || i >= static_cast<int>(BGMS.size())) {
        engine::Log::Warning("no music track " + std::to_string(i));
        return;
    }
    if (!AS || AS->clip() == BGMS[i]) return;
    AS->setClip(BGMS[i]);
    AS->Play();
}

void MainSoundScript::SoundOn() {
    // Clamped before dividing: a stored 40 gives 0.4 and a stored 150 gives 1.0.
    if (AS) AS->setVolume(static_cast<float>(std::clamp(ReadPref(pref_keys::kMusicVolume), 0, 100)) / 100.0f);
}

void MainSoundScript::ApplyVolume() {
    if (ReadPref(pref_keys::kIsEnabledBGM) == 0) SoundOn();
}

void MainSoundScript::SoundOff() {
    if (AS) AS->setVolume(0.0f);
}

void MainSoundScript::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        BackKeyRouting::Route(engine::SceneManager::GetActiveScene().name());
    }
    if (BGMS.empty() || !AS || AS->isPlaying()) return;
    // From -1 the first step gives 0; with four tracks, 3 wraps to 0.
    index = (index + 1) % static_cast<int>(BGMS.size());
    Play(index);
}

}  // namespace game
