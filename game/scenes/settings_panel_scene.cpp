/*
 * Builds the settings panel and its erase question as one tree of objects, both hidden. Buttons
 * are wired to methods of the SettingsPanel on the root, and the texts those methods have to
 * update are handed to it as fields. The code here decides places, words and wiring, while what a
 * press does is left to SettingsPanel. Positions are relative to the parent's centre, with y
 * growing upwards.
 */
#include "game/scenes/settings_panel_scene.hpp"

#include <functional>
#include <string>
#include <utility>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/scenes/prefabs/panel_parts.hpp"
#include "game/shell/pointer_enter_script.hpp"
#include "game/shell/se_manager.hpp"
#include "game/shell/settings_panel.hpp"

namespace game {
namespace {

using engine::Vector2;
using panel_parts::Label;
using panel_parts::Picture;

// Silent when there is no effects manager or it has no click source, so the panel also works in a
// scene without sounds.
void PlayClick() {
    if (SEManager::Instance && SEManager::Instance->Click) SEManager::Instance->Click->Play();
}

// A button of an art file with words on it, in the panels' 1080-wide design units.
engine::Text* WordButton(const std::string& name, engine::Transform& parent, const char* art,
                         const std::string& english, const std::string& japanese, Vector2 position,
                         Vector2 size, std::function<void()> onClick) {
    engine::Image* image = Picture(name, parent, art, position, size);
    // The pointer finds the button through its image, so the image has to accept raycasts.
    image->setRaycastTarget(true);
    auto* button = image->gameObject().AddComponent<engine::Button>();
    // The handler is moved into the listener, so it lives as long as the button does. The click
    // sound starts before the action runs.
    button->onClick.AddListener([onClick = std::move(onClick)] {
        PlayClick();
        onClick();
    });
    image->gameObject().AddComponent<PointerEnterScript>();
    // The label is returned instead of the button because callers recolour it or keep it as the
    // text that shows a setting's value.
    engine::Text* label = Label("Label", image->transform(), english, japanese, {0, 4}, size, 48);
    label->setColor(engine::Color::white());
    return label;
}

}  // namespace

engine::GameObject* MakeSettingsPanel(engine::Transform& canvas) {
    engine::GameObject* root = panel_parts::Backdrop("SettingsPanel", &canvas);
    auto* panel = root->AddComponent<SettingsPanel>();
    // The handlers hold this reference and test it at each press, so a press after the panel is
    // gone does nothing.
    engine::Ref<SettingsPanel> settings = panel;
    // Turns a SettingsPanel method without arguments into a button handler. Both lambdas copy what
    // they need, since the handlers are called long after this function has returned.
    auto call = [settings](void (SettingsPanel::*action)()) {
        return [settings, action] {
            if (settings) (settings.get()->*action)();
        };
    };
    engine::Transform& inside =
        Picture("Panel", root->transform(), "art/panel.svg", {0, 0}, {900, 1320})->transform();
    Label("Title", inside, "Settings", "設定", {0, 520}, {760, 110}, 64);

    // Each setting on a row: its name on the left, its value and what changes it on the right.
    auto rowName = [&](const char* name, const std::string& english, const std::string& japanese, float y) {
        Label(name, inside, english, japanese, {-220, y}, {380, 100}, 50)
            ->setAlignment(engine::TextAnchor::MiddleLeft);
    };
    // Builds a whole row and returns its value text, which the caller stores in the panel. The
    // outer lambda may capture by reference because it is used only while this function runs.
    auto volumeRow = [&](const char* name, const std::string& english, const std::string& japanese, float y,
                         void (SettingsPanel::*change)(int)) {
        rowName(name, english, japanese, y);
        // These handlers stay with the buttons, so settings and change are copied; references to
        // them would dangle after the return. The buttons pass -1 and 1, and the method given as
        // change decides what one step is worth.
        auto step = [settings, change](int steps) {
            return [settings, change, steps] {
                if (settings) (settings.get()->*change)(steps);
            };
        };
        const engine::Color ink = engine::Color::FromBytes(0x5A, 0x3E, 0x2B);
        WordButton(std::string(name) + "Down", inside, "art/button_plain.svg", "−", "−", {60, y}, {120, 120},
                   step(-1))
            ->setColor(ink);
        // This label takes a single text, as a percentage reads the same in both languages.
        engine::Text* value = Label(std::string(name) + "Value", inside, "100%", {190, y}, {150, 100}, 50);
        WordButton(std::string(name) + "Up", inside, "art/button_plain.svg", "+", "+", {320, y}, {120, 120},
                   step(1))
            ->setColor(ink);
        return value;
    };
    // The rows lie 150 units apart, at 340, 190, 40 and -110; a further row should keep that
    // distance.
    panel->musicValue = volumeRow("Music", "Music", "音楽", 340, &SettingsPanel::ChangeMusicVolume);
    panel->effectsValue = volumeRow("Effects", "Effects", "効果音", 190, &SettingsPanel::ChangeEffectsVolume);
    rowName("Fullscreen", "Fullscreen", "全画面", 40);
    // The button's own label serves as the value, so one text both shows the setting and is
    // pressed to change it.
    panel->fullscreenValue = WordButton("FullscreenToggle", inside, "art/button_wide.svg", "Off", "オフ",
                                        {190, 40}, {300, 120}, call(&SettingsPanel::ToggleFullscreen));
    rowName("Language", "Language", "言語", -110);
    panel->languageValue =
        WordButton("LanguageChoice", inside, "art/button_wide_blue.svg", "System", "システム", {190, -110},
                   {300, 120}, call(&SettingsPanel::NextLanguage));
    // This button asks first. ConfirmReset is wired to the Erase button of the question alone.
    WordButton("ResetProgress", inside, "art/button_wide_gold.svg", "Erase progress", "進行状況を消去",
               {0, -290}, {560, 130}, call(&SettingsPanel::AskReset));
    panel_parts::IconButton("Close", inside, "art/icon_close.svg", {0, -490}, call(&SettingsPanel::Close));

    // The question before anything is erased says in words what goes and what stays.
    engine::GameObject* confirm = panel_parts::Backdrop("ConfirmReset", &root->transform());
    engine::Transform& box =
        Picture("Panel", confirm->transform(), "art/panel.svg", {0, 0}, {840, 760})->transform();
    Label("Question", box, "Erase all progress?", "進行状況をすべて消去しますか？", {0, 300}, {760, 110}, 56);
    Label("Detail", box, "Stages, stars, hearts and skins are lost.\nSettings stay.",
          "ステージ、星、ハート、スキンが消えます。\n設定は残ります。", {0, 90}, {760, 200}, 40);
    // With a width of 320 the two buttons span -340 to -20 and 20 to 340, which leaves a gap of 40
    // between them.
    WordButton("Erase", box, "art/button_wide_gold.svg", "Erase", "消去する", {-180, -200}, {320, 130},
               call(&SettingsPanel::ConfirmReset));
    WordButton("Cancel", box, "art/button_wide_blue.svg", "Cancel", "やめる", {180, -200}, {320, 130},
               call(&SettingsPanel::CancelReset));
    // The question has its own hidden state, so showing the root later brings up the settings
    // without it.
    confirm->SetActive(false);
    panel->confirmReset = confirm;

    // The caller gets the finished panel hidden and has to arrange for it to be opened.
    root->SetActive(false);
    return root;
}

}  // namespace game
