/*
 * Flips the stored music and effects switches and carries each change to the button's colour and,
 * where one exists, the sound player. A stored 1 means off, so the nonzero branch of each handler
 * turns the sound on. Start repaints only the buttons whose sound is off; the others keep the
 * colour they were built with.
 */
#include "game/shell/player_setting.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/player_prefs.hpp"
#include "game/save/pref_keys.hpp"
#include "game/shell/main_sound_script.hpp"
#include "game/shell/se_manager.hpp"

namespace game {
namespace {

// "#RRGGBB", opaque.
engine::Color ParseHtmlColor(std::string_view text) {
    // Reads the two hex digits that begin at the given position: in "#FDCD43", position 3 gives
    // "CD", which is 205.
    auto byte = [text](size_t at) {
        return static_cast<uint8_t>(std::stoi(std::string(text.substr(at, 2)), nullptr, 16));
    };
    return engine::Color::FromBytes(byte(1), byte(3), byte(5));
}

void Paint(const engine::Ref<engine::Image>& image, engine::Color color) {
    if (image) image->setColor(color);
}

}  // namespace

void PlayerSetting::Start() {
    clearedColor = ParseHtmlColor("#FDCD43");
    if (ReadPref(pref_keys::kIsEnabledBGM) != 0) Paint(bgm, engine::Color::white());
    if (ReadPref(pref_keys::kIsEnabledSE) != 0) Paint(se, engine::Color::white());
}

void PlayerSetting::BGMButton() {
    MainSoundScript* music = MainSoundScript::Instance();
    if (ReadPref(pref_keys::kIsEnabledBGM) != 0) {
        Paint(bgm, clearedColor);
        WritePref(pref_keys::kIsEnabledBGM, 0);
        // SoundOn applies the stored volume, so the music returns at the player's level.
        if (music) music->SoundOn();
    } else {
        Paint(bgm, engine::Color::white());
        WritePref(pref_keys::kIsEnabledBGM, 1);
        if (music) music->SoundOff();
    }
    engine::PlayerPrefs::Save();
}

void PlayerSetting::SEButton() {
    SEManager* effects = SEManager::Instance.get();
    if (ReadPref(pref_keys::kIsEnabledSE) != 0) {
        Paint(se, clearedColor);
        WritePref(pref_keys::kIsEnabledSE, 0);
        if (effects) effects->SoundOn();
    } else {
        Paint(se, engine::Color::white());
        WritePref(pref_keys::kIsEnabledSE, 1);
        if (effects) effects->SoundOff();
    }
    engine::PlayerPrefs::Save();
}

}  // namespace game
