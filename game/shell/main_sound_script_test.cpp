/*
 * Drives the music player through simulated frames: SetUp registers two scenes that each build a
 * player with the same tracks, a test loads one, and a frame lets Update pick the next track.
 * Loaded then finds which clip the source holds by comparing pointers with the fixture's list.
 * Stored preferences are wiped before and after each test, since they decide whether the music
 * starts silent.
 */
#include "game/shell/main_sound_script.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/shell/game_speed.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::AudioClip;
using engine::GameObject;

// Long enough that none ends by itself during a test; an end is made with Stop.
std::shared_ptr<AudioClip> Track(const char* name) {
    std::vector<int16_t> samples(22050 * 30, 2000);
    return AudioClip::FromSamples(samples, 22050, 1, name);
}

class MainSoundTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::AudioSystem::Open());
        engine::PlayerPrefs::DeleteAll();
        tracks = {Track("a"), Track("b"), Track("c"), Track("d")};
        auto build = [this](engine::Scene&) {
            GameObject* root = GameObject::Create("BGM");
            root->AddComponent<engine::AudioSource>();
            // The list is copied when the scene loads, not when it is registered, so a test can
            // still shorten tracks before LoadScene.
            root->AddComponent<MainSoundScript>()->BGMS = tracks;
        };
        runtime.RegisterScene("1", build);
        runtime.RegisterScene("2", build);
    }
    void TearDown() override { engine::PlayerPrefs::DeleteAll(); }

    MainSoundScript& Music() { return *MainSoundScript::Instance(); }
    // Index of the loaded track.
    int Loaded() {
        for (size_t i = 0; i < tracks.size(); ++i) {
            if (Music().AS->clip() == tracks[i]) return static_cast<int>(i);
        }
        return -1;
    }

    std::vector<std::shared_ptr<AudioClip>> tracks;
};

TEST_F(MainSoundTest, ThePlaylistFollowsTheListAndWrapsAround) {
    tracks.resize(3);
    runtime.LoadScene("1");
    // The playlist starts at -1, so the first frame loads track 0. Each Stop makes the next frame
    // move on, and after track 2 the step (2 + 1) % 3 gives 0 again.
    for (int expected : {0, 1, 2, 0, 1}) {
        runtime.Frame(engine::kTestFrame);
        EXPECT_EQ(Loaded(), expected);
        EXPECT_TRUE(Music().AS->isPlaying());
        Music().AS->Stop();
    }
}

TEST_F(MainSoundTest, ASceneTrackDoesNotMoveThePlaylist) {
    runtime.LoadScene("1");
    runtime.Frame(engine::kTestFrame);
    ASSERT_EQ(Loaded(), 0);
    // Changes the clip but leaves index at 0, so the next step goes to 1. Had index followed to 3,
    // the step would wrap to 0.
    Music().Play(3);
    EXPECT_EQ(Loaded(), 3);
    Music().AS->Stop();
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(Loaded(), 1);
}

TEST_F(MainSoundTest, PlayingTheLoadedTrackAgainLeavesItAsItIs) {
    runtime.LoadScene("1");
    Music().Play(3);
    Music().AS->Stop();
    // No frame runs between these calls, so Update cannot step in and load another track.
    Music().Play(3);
    EXPECT_FALSE(Music().AS->isPlaying()) << "a stopped track stays stopped";
}

TEST_F(MainSoundTest, ATrackOutsideTheListIsRefusedWithALogLine) {
    runtime.LoadScene("1");
    Music().Play(1);
    engine::LogCapture log;
    // Four tracks make 0 to 3 valid; 4 and -1 lie just outside each end.
    Music().Play(4);
    Music().Play(-1);
    EXPECT_TRUE(log.Contains("no music track 4"));
    EXPECT_TRUE(log.Contains("no music track -1"));
    EXPECT_EQ(Loaded(), 1);
}

TEST_F(MainSoundTest, PlayLogsAndRestoresTheGameSpeed) {
    runtime.LoadScene("1");
    engine::LogCapture log;
    GameSpeed::SpeedScale = 2;
    engine::Time::SetTimeScale(0.5f);
    Music().Play(2);
    EXPECT_TRUE(log.Contains("Play"));
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
}

TEST_F(MainSoundTest, MusicSwitchedOffStartsSilentAndKeepsPlayingAcrossScenes) {
    // The flag is inverted: 1 means the music is off.
    engine::PlayerPrefs::SetInt("isEnabledBGM", 1);
    runtime.LoadScene("1");
    MainSoundScript* first = MainSoundScript::Instance();
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(first->AS->volume(), 0.0f);
    EXPECT_TRUE(first->AS->isPlaying());

    runtime.LoadScene("2");
    runtime.Frame(engine::kTestFrame);
    // The second scene's copy found the instance taken and destroyed itself, which leaves the
    // first script and its source untouched.
    ASSERT_EQ(engine::FindObjectsOfType<MainSoundScript>().size(), 1u);
    EXPECT_EQ(MainSoundScript::Instance(), first);
    EXPECT_EQ(Loaded(), 0) << "the music goes on, not restarted by the new scene";
}

}  // namespace
}  // namespace game
