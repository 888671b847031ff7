#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"

namespace game {

// The settings opened from the home screen's gear: music and effect volumes, fullscreen, the
// language, and erasing the progress behind a confirmation. Everything it changes is stored at
// once; sounds are heard at their new volume at once, a new language shows as the home screen
// opens again.
class SettingsPanel : public engine::Behaviour {
public:
    // Volumes move in steps of this many percent, from 0 to 100.
    static constexpr int kVolumeStep = 10;

    engine::Ref<engine::Text> musicValue;
    engine::Ref<engine::Text> effectsValue;
    engine::Ref<engine::Text> fullscreenValue;
    engine::Ref<engine::Text> languageValue;
    // The question asked before the progress goes.
    engine::Ref<engine::GameObject> confirmReset;

    void Open();
    void Close();
    void ChangeMusicVolume(int steps);
    void ChangeEffectsVolume(int steps);
    void ToggleFullscreen();
    // System, then English, then Japanese, then the system's again.
    void NextLanguage();
    void AskReset();
    void CancelReset();
    // Erases stages, stars, hearts, hints, skins and the sign-in; keeps the settings, the window
    // and the account. The home screen opens again from its first page.
    void ConfirmReset();

    // Applies the stored language choice to the current runtime; called as the game starts.
    static void ApplyStoredLanguage();

protected:
    void LateUpdate() override;
};

}  // namespace game
