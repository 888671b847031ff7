/*
 * Presses the settings panel's buttons in a scene with both sound players and checks the stored
 * values next to what the mixer hears. Tests store their preferences first and then call Start,
 * since the scene's objects read them as they wake. The scene's builder fills in the references to
 * the panel and the switches, so each load of Home points them at the new objects.
 */
#include "game/shell/settings_panel.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/system_language.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/shell/main_sound_script.hpp"
#include "game/shell/player_setting.hpp"
#include "game/shell/se_manager.hpp"
#include "game/shell/sound_prefabs.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Thirty seconds at 22050 samples a second, so the sound does not run out in the middle of a test.
std::shared_ptr<engine::AudioClip> Tone() {
    std::vector<int16_t> samples(22050 * 30, 2000);
    return engine::AudioClip::FromSamples(samples, 22050, 1, "tone");
}

// Both sound players making audible tones, the music switch and the settings panel.
class SettingsPanelTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::AudioSystem::Open());
        PlayerPrefs::DeleteAll();
        SetSoundsFolder(testing::TempDir() + "no-sounds-here");
        RegisterSoundPrefabs();
        // Runs on every load of Home, including those that the panel itself asks for.
        runtime.RegisterScene("Home", [this](engine::Scene&) {
            engine::Resources::Instantiate("Prefabs/BGM");
            engine::Resources::Instantiate("Prefabs/SEManager");
            GameObject* screen = GameObject::Create("Settings");
            switches = screen->AddComponent<PlayerSetting>();
            switches->bgm =
                GameObject::Create("BGMButton", &screen->transform())->AddComponent<engine::Image>();
            switches->se =
                GameObject::Create("SEButton", &screen->transform())->AddComponent<engine::Image>();
            panel = GameObject::Create("SettingsPanel")->AddComponent<SettingsPanel>();
        });
    }
    void TearDown() override {
        PlayerPrefs::DeleteAll();
        // The choice is held apart from the preferences, so deleting them would not undo it and
        // the next test could start in another language.
        engine::SetLanguageChoice(std::nullopt);
    }

    // Not part of SetUp, so that a test can store preferences before the players wake.
    void Start() {
        runtime.LoadScene("Home");
        // Nothing here creates the sounds folder, so the tracks are given tones before the frame
        // that follows.
        for (auto& track : MainSoundScript::Instance()->BGMS) track = Tone();
        runtime.Frame(engine::kTestFrame);
        SEManager::Instance->Click->setClip(Tone());
        SEManager::Instance->Click->Play();
        runtime.Frame(engine::kTestFrame);
    }
    static float Music() { return MainSoundScript::Instance()->AS->heardVolume(); }
    static float Click() { return SEManager::Instance->Click->heardVolume(); }

    engine::Ref<PlayerSetting> switches;
    engine::Ref<SettingsPanel> panel;
};

// Checks the stored percent and the heard volume together, first inside the range and then past
// both ends.
TEST_F(SettingsPanelTest, VolumeStepsAreHeardAtOnceStoredAndKeptInside0To100) {
    Start();
    // From the unstored 100, three steps down give 70 and six give 40.
    panel->ChangeMusicVolume(-3);
    panel->ChangeEffectsVolume(-6);
    runtime.Frame(engine::kTestFrame);
    EXPECT_NEAR(Music(), 0.7f, 0.01f);
    EXPECT_NEAR(Click(), 0.4f, 0.01f);
    EXPECT_EQ(PlayerPrefs::GetInt("musicVolume"), 70);
    EXPECT_EQ(PlayerPrefs::GetInt("effectsVolume"), 40);

    // 70 - 200 is held at 0 and 40 + 200 at 100.
    panel->ChangeMusicVolume(-20);
    panel->ChangeEffectsVolume(20);
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(PlayerPrefs::GetInt("musicVolume"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("effectsVolume"), 100);
    EXPECT_EQ(Music(), 0.0f);
    EXPECT_NEAR(Click(), 1.0f, 0.01f);
}

// Lowers the volume while the music is off. It has to stay silent, yet the new value must be
// stored, or the switch would bring the music back at the old one.
TEST_F(SettingsPanelTest, MusicSwitchedOffStaysSilentThroughAVolumeChangeAndComesBackAtIt) {
    // The music switch also runs against its name: 1 is off.
    PlayerPrefs::SetInt("isEnabledBGM", 1);
    Start();
    panel->ChangeMusicVolume(-5);
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(Music(), 0.0f);
    switches->BGMButton();
    runtime.Frame(engine::kTestFrame);
    // Five steps down from 100 leave 50, which is heard once the switch is on.
    EXPECT_NEAR(Music(), 0.5f, 0.01f);
}

// Mixes progress with one or more values of each kept kind: numbers, plain strings and the
// protected password, which each take their own way through ConfirmReset.
TEST_F(SettingsPanelTest, ErasingTheProgressKeepsTheSettingsAndTheAccount) {
    PlayerPrefs::SetInt("status1", 2);
    PlayerPrefs::SetInt("StarLevel1", 3);
    PlayerPrefs::SetInt("CoinsAmount", 40);
    PlayerPrefs::SetInt("musicVolume", 30);
    PlayerPrefs::SetInt("isNoVibe", 1);
    PlayerPrefs::SetInt("windowWidth", 600);
    PlayerPrefs::SetString("language", "ja");
    PlayerPrefs::SetString("user_ID", "player-7");
    PlayerPrefs::SetProtectedString("user_PASS", "secret");
    Start();
    panel->AskReset();
    panel->ConfirmReset();
    // The keys must be gone altogether, not merely set to 0, so this asks for the key and not for
    // its value.
    for (const char* gone : {"status1", "StarLevel1", "CoinsAmount"})
        EXPECT_FALSE(PlayerPrefs::HasKey(gone)) << gone;
    EXPECT_EQ(PlayerPrefs::GetInt("musicVolume"), 30);
    EXPECT_EQ(PlayerPrefs::GetInt("isNoVibe"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("windowWidth"), 600);
    EXPECT_EQ(PlayerPrefs::GetString("language"), "ja");
    EXPECT_EQ(PlayerPrefs::GetString("user_ID"), "player-7");
    EXPECT_EQ(PlayerPrefs::GetProtectedString("user_PASS"), "secret");
}

// Walks the full circle and checks both the stored code and the language in effect, since storing
// a code without applying it would pass the first check alone.
TEST_F(SettingsPanelTest, TheLanguageGoesSystemEnglishJapaneseAndBack) {
    engine::SetSystemLanguageForTests(std::nullopt);
    Start();
    // Read while no choice is stored, so the last step is compared with whatever language the
    // machine has.
    const engine::SystemLanguage system = engine::systemLanguage();
    const struct {
        const char* stored;
        engine::SystemLanguage shown;
    } steps[] = {
        {"en", engine::SystemLanguage::English}, {"ja", engine::SystemLanguage::Japanese}, {"", system}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.stored);
        // Each call asks for Home again, whose builder sets panel anew, so it is read through the
        // fixture's reference every time and not kept in a local pointer.
        panel->NextLanguage();
        EXPECT_EQ(PlayerPrefs::GetString("language"), step.stored);
        EXPECT_EQ(engine::systemLanguage(), step.shown);
    }
}

}  // namespace
}  // namespace game
