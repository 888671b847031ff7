/*
 * Keeps one set of effect sources for the whole run and sets their volume together. Awake picks
 * the copy that stays, gathers the named fields into AS and applies the stored switch. From then
 * on volume changes go through SetVolume, which works on AS and not on the fields.
 */
#include "game/shell/se_manager.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "game/save/pref_keys.hpp"

namespace game {

// Awake fills AS in this order, so an entry's place here is also its index there.
const std::array<SEManager::EffectEntry, 21> SEManager::kEffects{{
    {"Bump", &SEManager::Bump},
    {"Cut", &SEManager::Cut},
    {"Button", &SEManager::Button},
    {"Makimodoshi", &SEManager::Makimodoshi},
    {"Slide", &SEManager::Slide},
    {"Slide2", &SEManager::Slide2},
    {"BumpEnd", &SEManager::BumpEnd},
    {"Cutter", &SEManager::Cutter},
    {"StageSelect", &SEManager::StageSelect},
    {"StagePressed", &SEManager::StagePressed},
    {"ShowHint", &SEManager::ShowHint},
    {"Mistake", &SEManager::Mistake},
    {"Roll", &SEManager::Roll},
    {"Click", &SEManager::Click},
    {"Pon_Delete", &SEManager::Pon_Delete},
    {"Pon_Born", &SEManager::Pon_Born},
    {"Cleared", &SEManager::Cleared},
    {"Pon", &SEManager::Pon},
    {"Open", &SEManager::Open},
    {"starLevelFinish", &SEManager::starLevelFinish},
    {"starLevelFail", &SEManager::starLevelFail},
}};

void SEManager::Awake() {
    // Every stage scene brings a copy; only the first one plays.
    if (Instance && Instance.get() != this) {
        // The copy leaves before it touches Instance, so references to the first player stay good.
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    AS.clear();
    // These are the references as they stand now: a field assigned after Awake is not in AS and
    // gets no volume changes.
    for (const EffectEntry& effect : kEffects) AS.push_back(this->*effect.field);
    // The switch runs against its name: 0 means the effects are on, anything else off.
    if (ReadPref(pref_keys::kIsEnabledSE) != 0) {
        SoundOff();
    } else {
        SoundOn();
    }
}

void SEManager::SoundOn() {
    // A stored 40 becomes 0.4; a stored 130 is held to 100 and becomes 1.
    SetVolume(static_cast<float>(std::clamp(ReadPref(pref_keys::kEffectsVolume), 0, 100)) / 100.0f);
}

void SEManager::ApplyVolume() {
    // While the effects are off or muted nothing is set, so a volume change cannot make them
    // heard.
    if (ReadPref(pref_keys::kIsEnabledSE) == 0 && ReadPref(pref_keys::kIsMute) != 1) SoundOn();
}

void SEManager::SoundOff() {
    SetVolume(0.0f);
}

void SEManager::SetVolume(float volume) {
    for (const engine::Ref<engine::AudioSource>& source : AS) {
        if (source) source->setVolume(volume);
    }
}

}  // namespace game
