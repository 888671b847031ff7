/*
 * Carries out the settings screen's buttons and keeps its labels up to date. Volume and language
 * changes are written to the preferences first and then applied from there, so what is stored and
 * what is heard or shown come from one value. The labels are not touched by the buttons:
 * LateUpdate reads the current state each time and writes it out. Erasing the progress clears all
 * preferences and puts a fixed set of them back.
 */
#include "game/shell/settings_panel.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/system_language.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/screen.hpp"
#include "game/save/pref_keys.hpp"
#include "game/shell/main_sound_script.hpp"
#include "game/shell/se_manager.hpp"

namespace game {
namespace {

// What survives erasing the progress: how the game sounds and looks, and who the player is.
constexpr std::array<std::string_view, 11> kKeptInts = {pref_keys::kIsEnabledBGM.key,
                                                        pref_keys::kIsEnabledSE.key,
                                                        pref_keys::kIsMute.key,
                                                        pref_keys::kIsNoVibe.key,
                                                        pref_keys::kMusicVolume.key,
                                                        pref_keys::kEffectsVolume.key,
                                                        engine::Application::kWindowWidthKey,
                                                        engine::Application::kWindowHeightKey,
                                                        engine::Application::kWindowXKey,
                                                        engine::Application::kWindowYKey,
                                                        engine::Application::kFullscreenKey};
// A new setting stored as text has to be listed here, and one stored as a number in kKeptInts, or
// ConfirmReset erases it.
constexpr std::array<std::string_view, 2> kKeptStrings = {pref_keys::kLanguage.key, pref_keys::kUserID.key};
// Kept apart from the lists because it is read and written through the protected calls, not as a
// plain string.
constexpr std::string_view kProtectedPassword = pref_keys::kUserPASS.key;

// No value means no choice of the player's own, so the system's language applies; an unknown code
// ends up there too.
std::optional<engine::SystemLanguage> ChoiceOf(const std::string& code) {
    if (code == "en") return engine::SystemLanguage::English;
    if (code == "ja") return engine::SystemLanguage::Japanese;
    return std::nullopt;
}

int Volume(IntPref pref) {
    return std::clamp(ReadPref(pref), 0, 100);
}

bool Japanese() {
    return engine::systemLanguage() == engine::SystemLanguage::Japanese;
}

void ChangeVolume(IntPref pref, int steps) {
    // The stored value is clamped before the step as well as after it. A stored 130 with one step
    // down gives 100 - 10 = 90, not 120 cut back to 100; a stored 30 with five steps down gives
    // -20, held at 0.
    WritePref(pref, std::clamp(Volume(pref) + steps * SettingsPanel::kVolumeStep, 0, 100));
    engine::PlayerPrefs::Save();
}

}  // namespace

void SettingsPanel::ApplyStoredLanguage() {
    engine::SetLanguageChoice(ChoiceOf(ReadPref(pref_keys::kLanguage)));
}

void SettingsPanel::Open() {
    gameObject().SetActive(true);
    // The panel may have been closed with the question still showing, so it is hidden on each
    // opening.
    if (confirmReset) confirmReset->SetActive(false);
}

void SettingsPanel::Close() {
    gameObject().SetActive(false);
}

void SettingsPanel::ChangeMusicVolume(int steps) {
    ChangeVolume(pref_keys::kMusicVolume, steps);
    // The new volume is stored by now, so without a music player it is simply kept.
    if (MainSoundScript* music = MainSoundScript::Instance()) music->ApplyVolume();
}

void SettingsPanel::ChangeEffectsVolume(int steps) {
    ChangeVolume(pref_keys::kEffectsVolume, steps);
    // ApplyVolume reads the volume back from the preferences, so it has to come after the change
    // is stored.
    if (SEManager::Instance) SEManager::Instance->ApplyVolume();
}

void SettingsPanel::ToggleFullscreen() {
    engine::Screen::SetFullScreen(!engine::Screen::fullScreen());
}

void SettingsPanel::NextLanguage() {
    const std::string now = ReadPref(pref_keys::kLanguage);
    // The empty string stands for the system's language. Any code other than empty or en leads
    // back to it, so an unknown one cannot get stuck.
    const std::string next = now == "" ? "en" : now == "en" ? "ja" : "";
    WritePref(pref_keys::kLanguage, next);
    engine::PlayerPrefs::Save();
    ApplyStoredLanguage();
    engine::Log::Info("language: " + (next.empty() ? std::string("system") : next));
    // Labels pick their language as they start.
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

void SettingsPanel::AskReset() {
    if (confirmReset) confirmReset->SetActive(true);
}

void SettingsPanel::CancelReset() {
    if (confirmReset) confirmReset->SetActive(false);
}

// Works by copying the kept values out, deleting everything and writing them back, so progress
// keys need no list of their own: whatever is not named as kept goes.
void SettingsPanel::ConfirmReset() {
    using engine::PlayerPrefs;
    std::vector<std::pair<std::string_view, int>> ints;
    for (std::string_view key : kKeptInts) {
        // Keys that were never stored are left out, so they go on falling back to their defaults
        // instead of being fixed at whatever the read returns.
        if (PlayerPrefs::HasKey(key)) ints.emplace_back(key, PlayerPrefs::GetInt(key));
    }
    std::vector<std::pair<std::string_view, std::string>> strings;
    for (std::string_view key : kKeptStrings) {
        if (PlayerPrefs::HasKey(key)) strings.emplace_back(key, PlayerPrefs::GetString(key));
    }
    // Noted separately, since the text alone would not tell a missing password from an empty one,
    // and an empty one should not be stored in its place.
    const bool hadPassword = PlayerPrefs::HasKey(kProtectedPassword);
    const std::string password = PlayerPrefs::GetProtectedString(kProtectedPassword);
    PlayerPrefs::DeleteAll();
    for (const auto& [key, value] : ints) PlayerPrefs::SetInt(key, value);
    for (const auto& [key, value] : strings) PlayerPrefs::SetString(key, value);
    if (hadPassword) PlayerPrefs::SetProtectedString(kProtectedPassword, password);
    // Saved after the kept values are back, so that they are part of what is written.
    PlayerPrefs::Save();
    engine::Log::Info("progress erased");
    engine::SceneManager::LoadScene("Home");
}

// Refreshing here rather than in the buttons also picks up changes made elsewhere, such as
// fullscreen being switched outside this panel.
void SettingsPanel::LateUpdate() {
    const bool ja = Japanese();
    auto percent = [](IntPref pref) { return std::to_string(Volume(pref)) + "%"; };
    if (musicValue) musicValue->setText(percent(pref_keys::kMusicVolume));
    if (effectsValue) effectsValue->setText(percent(pref_keys::kEffectsVolume));
    if (fullscreenValue)
        fullscreenValue->setText(engine::Screen::fullScreen() ? (ja ? "オン" : "On") : (ja ? "オフ" : "Off"));
    if (languageValue) {
        // Reads the stored choice, not the language in effect: a Japanese system with nothing
        // stored has to show the word for system, not Japanese. The two language names are written
        // the same way in either language.
        const std::string code = ReadPref(pref_keys::kLanguage);
        languageValue->setText(code == "en"   ? "English"
                               : code == "ja" ? "日本語"
                                              : (ja ? "システム" : "System"));
    }
}

}  // namespace game
