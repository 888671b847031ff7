/*
 * Swaps the sound effects between heard and silent and applies a stored mute at start; each switch
 * updates the mark, the effects player if there is one, and then the stored flag.
 */
#include "game/shell/mute.hpp"

#include "game/save/pref_keys.hpp"
#include "game/shell/se_manager.hpp"

namespace game {

void Mute::Start() {
    if (ReadPref(pref_keys::kIsMute) == 1) Silence();
}

void Mute::MuteButton() {
    if (ReadPref(pref_keys::kIsMute) == 1) {
        Unsilence();
    } else {
        Silence();
    }
}

void Mute::Silence() {
    if (noMute) noMute->SetActive(false);
    if (SEManager::Instance) SEManager::Instance->SoundOff();
    WritePref(pref_keys::kIsMute, 1);
}

void Mute::Unsilence() {
    if (noMute) noMute->SetActive(true);
    if (SEManager::Instance) SEManager::Instance->SoundOn();
    WritePref(pref_keys::kIsMute, 0);
}

}  // namespace game
