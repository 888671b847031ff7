/*
 * Loads small scenes that each bring in the effects prefab, then looks at the player that results.
 * The tests cover the order of the effect list, which copy stays when a second scene brings
 * another, and the stored on/off switch as the mixer hears it. Preferences are wiped before and
 * after each test, because Awake reads them.
 */
#include "game/shell/se_manager.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/shell/sound_prefabs.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;

class SEManagerTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::AudioSystem::Open());
        engine::PlayerPrefs::DeleteAll();
        // Nothing here creates this folder, so a test that needs sound sets its own clip.
        SetSoundsFolder(testing::TempDir() + "no-sounds-here");
        RegisterSoundPrefabs();
        runtime.RegisterScene("1",
                              [](engine::Scene&) { engine::Resources::Instantiate("Prefabs/SEManager"); });
        // A second scene with the same prefab, so that loading it brings a copy while the first
        // player is alive.
        runtime.RegisterScene("2",
                              [](engine::Scene&) { engine::Resources::Instantiate("Prefabs/SEManager"); });
    }
    void TearDown() override { engine::PlayerPrefs::DeleteAll(); }
};

// The names are written out again here, so a change of order in kEffects fails instead of being
// compared with itself.
TEST_F(SEManagerTest, HoldsTheEffectsInTheirFixedOrder) {
    const char* const expected[] = {
        "Bump",          "Cut",     "Button", "Makimodoshi", "Slide",
        "Slide2",        "BumpEnd", "Cutter", "StageSelect", "StagePressed",
        "ShowHint",      "Mistake", "Roll",   "Click",       "Pon_Delete",
        "Pon_Born",      "Cleared", "Pon",    "Open",        "starLevelFinish",
        "starLevelFail",
    };
    runtime.LoadScene("1");
    SEManager* effects = SEManager::Instance.get();
    ASSERT_NE(effects, nullptr);
    ASSERT_EQ(effects->AS.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(SEManager::kEffects[i].name, expected[i]);
        // The list entry and the named field are the same source, and it is the one of that name.
        ASSERT_TRUE(effects->AS[i]);
        // Compares the sources themselves: two entries swapped in their fields but not in their
        // names would fail here or at the name of the object below.
        EXPECT_EQ(effects->AS[i].get(), (effects->*SEManager::kEffects[i].field).get());
        EXPECT_EQ(effects->AS[i]->gameObject().name(), expected[i]);
    }
}

// The count shows that the copy is gone, and the pointer shows that it was the later one that
// left.
TEST_F(SEManagerTest, TheFirstPlayerOutlivesItsSceneAndLaterCopiesLeave) {
    runtime.LoadScene("1");
    SEManager* first = SEManager::Instance.get();
    runtime.Frame(engine::kTestFrame);
    runtime.LoadScene("2");
    runtime.Frame(engine::kTestFrame);
    ASSERT_EQ(engine::FindObjectsOfType<SEManager>().size(), 1u);
    EXPECT_EQ(SEManager::Instance.get(), first);
}

TEST_F(SEManagerTest, EffectsSwitchedOffAtStartAreSilentInTheMixerUntilSwitchedOn) {
    // Stored before the scene loads, because Awake reads the switch once. The value 1 means off.
    engine::PlayerPrefs::SetInt("isEnabledSE", 1);
    runtime.LoadScene("1");
    SEManager* effects = SEManager::Instance.get();
    ASSERT_NE(effects, nullptr);
    // Thirty seconds of samples at 22050 a second, long enough to be still playing when the last
    // volumes are read.
    std::vector<int16_t> samples(22050 * 30, 3000);
    effects->Cut->setClip(engine::AudioClip::FromSamples(samples, 22050, 1, "tone"));
    effects->Cut->Play();
    // The effect must really hold a channel; otherwise the silence below would prove nothing.
    ASSERT_GE(effects->Cut->channel(), 0);
    for (const auto& source : effects->AS) EXPECT_EQ(source->volume(), 0.0f) << source->gameObject().name();
    EXPECT_EQ(effects->Cut->heardVolume(), 0.0f);

    // SoundOn sets the volume without looking at the switch, which is still stored as 1. With no
    // volume stored, full volume is expected.
    effects->SoundOn();
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(effects->Cut->heardVolume(), 1.0f);
    for (const auto& source : effects->AS) EXPECT_EQ(source->volume(), 1.0f);
}

}  // namespace
}  // namespace game
