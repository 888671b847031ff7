/*
 * Checks sources against the real mixer instead of only against their own state. The tests create
 * sources inside the fixture's runtime, step it with Frame, and then ask SDL_mixer which channels
 * play a clip's chunk and how loudly. Frames matter here: listener changes and destruction take
 * effect during one, while Play, Stop and setVolume act at once.
 */
#include "engine/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/audio/audio_clip_native.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

// Long enough that the mixer, which plays in real time, never reaches its end during a test.
std::shared_ptr<AudioClip> LongTone() {
    // Shared by every caller, so ChannelsPlaying can find all sources' sounds by one chunk.
    static auto clip = [] {
        std::vector<int16_t> samples(22050 * 30);
        // A square wave that flips sign every 50 samples.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50) % 2 ? 4000 : -4000;
        return AudioClip::FromSamples(samples, 22050, 1, "tone");
    }();
    return clip;
}

// Every channel now playing that clip.
std::vector<int> ChannelsPlaying(const AudioClip& clip) {
    std::vector<int> found;
    // An argument of -1 asks for the channel count without changing it.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        // Both tests are needed: a channel remembers its last chunk after the sound has ended.
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == ChunkOf(clip)) found.push_back(channel);
    }
    return found;
}

class AudioSourceTest : public RuntimeTest {
protected:
    // Open also succeeds on the dummy driver, so these tests need no sound hardware.
    void SetUp() override { ASSERT_TRUE(AudioSystem::Open()); }

    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip = LongTone()) {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->setClip(std::move(clip));
        return source;
    }
};

TEST_F(AudioSourceTest, PlaybackFollowsPlayPauseAndStop) {
    enum class Step { Play, Pause, UnPause, Stop, PlayWhilePaused };
    struct Case {
        Step step;
        bool playing;
    };
    // The fifth step checks that UnPause does not revive a stopped clip, and the last that Play on
    // a paused source clears the pause.
    const Case steps[] = {
        {Step::Play, true},     {Step::Pause, false}, {Step::UnPause, true}, {Step::Stop, false},
        {Step::UnPause, false}, {Step::Play, true},   {Step::Pause, false},  {Step::PlayWhilePaused, true},
    };
    AudioSource* source = MakeSource();
    EXPECT_FALSE(source->isPlaying());
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        switch (steps[i].step) {
            case Step::Play:
            case Step::PlayWhilePaused:
                source->Play();
                break;
            case Step::Pause:
                source->Pause();
                break;
            case Step::UnPause:
                source->UnPause();
                break;
            case Step::Stop:
                source->Stop();
                break;
        }
        runtime.Frame(kTestFrame);
        EXPECT_EQ(source->isPlaying(), steps[i].playing);
        // Asks the mixer for the same answer. A paused channel still counts as playing there, so
        // the pause is tested separately; the channel is valid because the first step is Play.
        EXPECT_EQ(!ChannelsPlaying(*LongTone()).empty() && !Mix_Paused(source->channel()), steps[i].playing);
    }
}

TEST_F(AudioSourceTest, EffectiveVolumeReachesTheMixerChannel) {
    struct Case {
        float volume;
        float listener;
        bool mute;
        int mixer;
    };
    // The mixer column is volume × listener × 128, as in 0.5 × 0.5 × 128 = 32. The last two rows
    // go outside 0..1 and must be clamped to 128 and 0.
    const Case cases[] = {
        {1.0f, 1.0f, false, 128}, {0.5f, 1.0f, false, 64},  {0.5f, 0.5f, false, 32},
        {1.0f, 0.25f, false, 32}, {1.0f, 0.0f, false, 0},   {0.0f, 1.0f, false, 0},
        {1.0f, 1.0f, true, 0},    {2.0f, 1.0f, false, 128}, {-1.0f, 1.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.volume << " x " << c.listener << (c.mute ? " muted" : ""));
        AudioSource* source = MakeSource();
        source->Play();
        source->setVolume(c.volume);
        source->setMute(c.mute);
        AudioListener::volume = c.listener;
        // The listener's new volume is only pushed to playing channels after the late update, so a
        // frame has to pass first.
        runtime.Frame(kTestFrame);
        EXPECT_EQ(Mix_Volume(source->channel(), -1), c.mixer);
        EXPECT_FLOAT_EQ(source->heardVolume(), c.mixer / 128.0f);

        AudioListener::volume = 1.0f;
        // This second source gets its settings before it has a channel. No frame runs between the
        // listener change and the check, so Play itself must compute the right volume.
        AudioSource* late = MakeSource();
        late->setVolume(c.volume);
        late->setMute(c.mute);
        AudioListener::volume = c.listener;
        late->Play();
        EXPECT_EQ(Mix_Volume(late->channel(), -1), c.mixer) << "set before Play";

        Destroy(&source->gameObject());
        Destroy(&late->gameObject());
        AudioListener::volume = 1.0f;
        // Carries out the two destructions, so the next row starts without these sources.
        runtime.Frame(kTestFrame);
    }
}

TEST_F(AudioSourceTest, OneShotsPlayAlongsideTheClipAtTheScaledVolume) {
    // A clip of its own lets the shots be told apart from the source's tone.
    auto shot = AudioClip::FromSamples(std::vector<int16_t>(22050 * 30, 2000), 22050, 1, "shot");
    AudioSource* source = MakeSource();
    source->setVolume(0.5f);
    source->Play();
    source->PlayOneShot(shot, 0.5f);
    source->PlayOneShot(shot, 1.0f);

    std::vector<int> shots = ChannelsPlaying(*shot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_TRUE(source->isPlaying());
    // Three distinct numbers mean that neither shot took the other's channel or the clip's.
    EXPECT_EQ(std::set<int>({shots[0], shots[1], source->channel()}).size(), 3u);
    // 0.5 × 0.5 × 128 = 32 and 0.5 × 1 × 128 = 64. Sets are compared because channel order need
    // not follow the order of the shots.
    EXPECT_EQ(std::set<int>({Mix_Volume(shots[0], -1), Mix_Volume(shots[1], -1)}), std::set<int>({32, 64}));

    AudioListener::volume = 0.5f;
    runtime.Frame(kTestFrame);
    // Halving the listener halves both, which shows each shot keeps its own scale when volumes are
    // reapplied.
    EXPECT_EQ(std::set<int>({Mix_Volume(shots[0], -1), Mix_Volume(shots[1], -1)}), std::set<int>({16, 32}));

    source->Stop();
    EXPECT_TRUE(ChannelsPlaying(*shot).empty());
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotAloneLeavesTheSourceNotPlaying) {
    AudioSource* source = MakeSource(nullptr);
    source->PlayOneShot(LongTone());
    EXPECT_EQ(ChannelsPlaying(*LongTone()).size(), 1u);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ManySourcesEachGetAChannelOfTheirOwn) {
    std::vector<AudioSource*> sources;
    // More than the eight channels SDL_mixer starts with, so the mixer has to grow.
    for (int i = 0; i < 40; ++i) {
        sources.push_back(MakeSource());
        sources.back()->Play();
    }
    std::set<int> channels;
    for (AudioSource* source : sources) {
        EXPECT_TRUE(source->isPlaying());
        channels.insert(source->channel());
    }
    EXPECT_EQ(channels.size(), sources.size());
    EXPECT_EQ(ChannelsPlaying(*LongTone()).size(), sources.size());
}

TEST_F(AudioSourceTest, EndingTheSourceStopsItsSound) {
    struct Case {
        const char* label;
        void (*end)(AudioSource&);
        bool playsAgainWhenEnabled;
    };
    const Case cases[] = {
        {"destroy the source", [](AudioSource& s) { Destroy(&s); }, false},
        {"destroy its object", [](AudioSource& s) { Destroy(&s.gameObject()); }, false},
        {"disable the source", [](AudioSource& s) { s.setEnabled(false); }, true},
        {"deactivate its object", [](AudioSource& s) { s.gameObject().SetActive(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AudioSource* source = MakeSource();
        source->setPlayOnAwake(true);
        // Called directly because the play-on-awake flag is only read in OnEnable.
        source->Play();
        source->PlayOneShot(LongTone());
        // The clip and the one-shot share a chunk, so they count as two channels.
        ASSERT_EQ(ChannelsPlaying(*LongTone()).size(), 2u);
        Ref<AudioSource> ref(source);
        c.end(*source);
        runtime.Frame(kTestFrame);
        EXPECT_TRUE(ChannelsPlaying(*LongTone()).empty());
        // The reference is empty once the source is destroyed, so only the last two cases go on to
        // play again.
        if (ref) {
            // Undoes either way of switching off; the call that was not needed changes nothing.
            ref->gameObject().SetActive(true);
            ref->setEnabled(true);
            EXPECT_EQ(ref->isPlaying(), c.playsAgainWhenEnabled);
            Destroy(&ref->gameObject());
        }
        runtime.Frame(kTestFrame);
    }
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
    AudioSource* source = MakeSource();
    source->Play();
    source->setClip(AudioClip::FromSamples(std::vector<int16_t>(22050), 22050, 1));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(ChannelsPlaying(*LongTone()).empty());
}

TEST_F(AudioSourceTest, SilentClipPlaysWithoutSoundOrComplaint) {
    LogCapture log;
    auto silent = AudioClip::Load("/nonexistent/Cleared.wav");
    // Drops whatever loading the missing file logged, so only playback is judged below.
    log.Clear();
    for (std::shared_ptr<AudioClip> clip : {silent, std::shared_ptr<AudioClip>()}) {
        AudioSource* source = MakeSource(clip);
        source->Play();
        source->PlayOneShot(clip);
        runtime.Frame(kTestFrame);
        EXPECT_FALSE(source->isPlaying());
        // No channel is taken for a sound nobody can hear, and the calls that follow must cope
        // with -1.
        EXPECT_EQ(source->channel(), -1);
        source->Pause();
        source->UnPause();
        source->Stop();
    }
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace engine
