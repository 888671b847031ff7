/*
 * Checks the sound, mute and vibration switches on one scene that holds the music player, the
 * effects player and a settings screen. A test that needs a stored flag writes it before calling
 * Start, because the switches act on it as the scene comes up. Buttons are pressed by calling
 * their handlers; the test then compares the stored flag, the colour or mark shown, and the volume
 * heard. A frame runs between a press and each volume check.
 */
#include "game/shell/player_setting.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/shell/main_sound_script.hpp"
#include "game/shell/mute.hpp"
#include "game/shell/se_manager.hpp"
#include "game/shell/sound_prefabs.hpp"
#include "game/shell/vibe.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// The colour PlayerSetting parses from "#FDCD43", given here as bytes so that a parsing mistake
// shows.
const engine::Color kOnColour = engine::Color::FromBytes(0xFD, 0xCD, 0x43);

std::shared_ptr<engine::AudioClip> Tone() {
    // Nonzero samples that last thirty seconds, so a source keeps playing through a test and
    // silence has to come from the volume.
    std::vector<int16_t> samples(22050 * 30, 2000);
    return engine::AudioClip::FromSamples(samples, 22050, 1, "tone");
}

// A stage with both players and a settings screen; the players' clips are audible tones.
class Settings : public engine::RuntimeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::AudioSystem::Open());
        PlayerPrefs::DeleteAll();
        // Start replaces the clips with tones, so the tests do not depend on files in this folder.
        SetSoundsFolder(testing::TempDir() + "no-sounds-here");
        RegisterSoundPrefabs();
        runtime.RegisterScene("1", [this](engine::Scene&) {
            engine::Resources::Instantiate("Prefabs/BGM");
            engine::Resources::Instantiate("Prefabs/SEManager");
            GameObject* screen = GameObject::Create("Settings");
            // The scene builder fills the fixture's references as it runs, so setting, mute and
            // vibe are unset until Start loads the scene.
            setting = screen->AddComponent<PlayerSetting>();
            setting->bgm =
                GameObject::Create("BGMButton", &screen->transform())->AddComponent<engine::Image>();
            setting->se = GameObject::Create("SEButton", &screen->transform())->AddComponent<engine::Image>();
            mute = screen->AddComponent<Mute>();
            mute->noMute = GameObject::Create("NoMute", &screen->transform());
            vibe = screen->AddComponent<Vibe>();
            vibe->vibeMark = GameObject::Create("VibeMark", &screen->transform());
        });
    }
    void TearDown() override { PlayerPrefs::DeleteAll(); }

    void Start() {
        runtime.LoadScene("1");
        MainSoundScript* music = MainSoundScript::Instance();
        // The tones must be in place before the first frame, because Update takes a track from
        // BGMS there and plays it. The loop only replaces entries, so the prefab has to bring at
        // least one.
        for (auto& track : music->BGMS) track = Tone();
        runtime.Frame(engine::kTestFrame);
        SEManager* effects = SEManager::Instance.get();
        effects->Click->setClip(Tone());
        effects->Click->Play();
        runtime.Frame(engine::kTestFrame);
        // Both sources must hold a channel before a test goes on, or a heard volume of 0 could
        // come from a source that never played.
        ASSERT_GE(Music().channel(), 0);
        ASSERT_GE(Click().channel(), 0);
    }
    static engine::AudioSource& Music() { return *MainSoundScript::Instance()->AS; }
    static engine::AudioSource& Click() { return *SEManager::Instance->Click; }

    engine::Ref<PlayerSetting> setting;
    engine::Ref<Mute> mute;
    engine::Ref<Vibe> vibe;
};
using PlayerSettingTest = Settings;
using MuteTest = Settings;
using VibeTest = Settings;

TEST_F(PlayerSettingTest, MusicButtonTurnsStoredOffMusicOnAndBackOff) {
    PlayerPrefs::SetInt("isEnabledBGM", 1);
    Start();
    EXPECT_EQ(setting->bgm->color(), engine::Color::white());
    // Off is only a volume of zero: the source plays on, so the channel check in Start still
    // passes.
    EXPECT_EQ(Music().heardVolume(), 0.0f);

    setting->BGMButton();
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(PlayerPrefs::GetInt("isEnabledBGM"), 0);
    EXPECT_EQ(setting->bgm->color(), kOnColour);
    // No volume was stored, so SoundOn falls back to the default, expected here to be full.
    EXPECT_EQ(Music().heardVolume(), 1.0f);

    setting->BGMButton();
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(PlayerPrefs::GetInt("isEnabledBGM"), 1);
    EXPECT_EQ(setting->bgm->color(), engine::Color::white());
    EXPECT_EQ(Music().heardVolume(), 0.0f);
}

TEST_F(PlayerSettingTest, EffectsButtonStoresTheInvertedFlag) {
    Start();
    // Nothing is stored, so the effects start switched on and the first press turns them off.
    EXPECT_EQ(Click().heardVolume(), 1.0f);

    setting->SEButton();
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(PlayerPrefs::GetInt("isEnabledSE"), 1);
    EXPECT_EQ(setting->se->color(), engine::Color::white());
    EXPECT_EQ(Click().heardVolume(), 0.0f);
    EXPECT_EQ(Music().heardVolume(), 1.0f) << "the music is a switch of its own";

    setting->SEButton();
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(PlayerPrefs::GetInt("isEnabledSE"), 0);
    EXPECT_EQ(setting->se->color(), kOnColour);
    EXPECT_EQ(Click().heardVolume(), 1.0f);
}

TEST_F(MuteTest, StoredAtStartSilencesTheEffectsAndTheButtonUndoesIt) {
    // Unlike the two isEnabled flags, this one reads as it is named: 1 is silent.
    PlayerPrefs::SetInt("isMute", 1);
    Start();
    EXPECT_FALSE(mute->noMute->activeSelf());
    EXPECT_EQ(Click().heardVolume(), 0.0f);

    mute->MuteButton();
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(PlayerPrefs::GetInt("isMute"), 0);
    EXPECT_TRUE(mute->noMute->activeSelf());
    EXPECT_EQ(Click().heardVolume(), 1.0f);

    mute->MuteButton();
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(PlayerPrefs::GetInt("isMute"), 1);
    EXPECT_EQ(Click().heardVolume(), 0.0f);
}

TEST_F(VibeTest, SwitchStoresItsFlagAndShowsItsMark) {
    PlayerPrefs::SetInt("isNoVibe", 1);
    Start();
    EXPECT_FALSE(vibe->vibeMark->activeSelf());
    engine::LogCapture log;
    HapticPulse();
    // A pulse shows up as a log line here, so its absence tells that the stored flag was obeyed.
    EXPECT_FALSE(log.Contains("haptic pulse")) << "vibration is off";

    vibe->VibeButton();
    EXPECT_EQ(PlayerPrefs::GetInt("isNoVibe"), 0);
    EXPECT_TRUE(vibe->vibeMark->activeSelf());
    HapticPulse();
    // The capture held no pulse before the switch, so this line must come from the second call.
    EXPECT_TRUE(log.Contains("haptic pulse"));

    vibe->VibeButton();
    EXPECT_EQ(PlayerPrefs::GetInt("isNoVibe"), 1);
    EXPECT_FALSE(vibe->vibeMark->activeSelf());
}

}  // namespace
}  // namespace game
