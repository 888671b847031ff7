#include "game/shell/vibe.hpp"

#include "engine/core/log.hpp"
#include "engine/host/host_services.hpp"
#include "game/save/pref_keys.hpp"

namespace game {

void Vibe::Start() {
    if (ReadPref(pref_keys::kIsNoVibe) == 1) SwitchOff();
}

void Vibe::VibeButton() {
    if (ReadPref(pref_keys::kIsNoVibe) != 0) {
        SwitchOn();
    } else {
        SwitchOff();
    }
}

void Vibe::SwitchOn() {
    WritePref(pref_keys::kIsNoVibe, 0);
    if (vibeMark) vibeMark->SetActive(true);
}

void Vibe::SwitchOff() {
    WritePref(pref_keys::kIsNoVibe, 1);
    if (vibeMark) vibeMark->SetActive(false);
}

// The desktop has no vibration motor; the host logs and records where a phone would buzz.
void HapticPulse() {
    if (ReadPref(pref_keys::kIsNoVibe) != 0) return;
    if (engine::HostServices* host = engine::HostServices::Current()) {
        host->analytics().HapticPulse();
    } else {
        engine::Log::Info("haptic pulse");
    }
}

}  // namespace game
