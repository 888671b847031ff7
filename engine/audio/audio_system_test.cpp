/*
 * Tests opening the device and what actually comes out of the mix. SDL's driver is chosen through
 * environment variables: an unknown name forces the silent fallback, and the disk driver writes
 * the mixed sound to a file that can be measured. The variables must be set before Open, and each
 * Runtime ends before the fixture closes the device, since its sources still hold channels.
 */
#include "engine/audio/audio_system.hpp"

#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
namespace {

// Sets an environment variable and puts the former state back at scope end. The name is kept as a
// bare pointer, so it must outlive the object; the tests pass literals.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // Copied, because the pointer from getenv may not survive the setenv below.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that did not exist is removed again, not left empty.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Each test opens the device its own way and leaves it closed, so the next test opens afresh.
class AudioSystemTest : public ::testing::Test {
protected:
    // Closes here too, as an earlier test in the same process may have left the device open.
    void SetUp() override { AudioSystem::Close(); }
    void TearDown() override { AudioSystem::Close(); }
};

TEST_F(AudioSystemTest, WithoutADeviceOneLineIsLoggedAndSourcesPlaySilently) {
    // No driver has this name, so the first attempt to open must fail.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    EXPECT_TRUE(AudioSystem::Open());
    // The second call must return the remembered answer without logging again.
    EXPECT_TRUE(AudioSystem::Open());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(AudioSystem::DriverName(), "dummy");
    {
        Runtime runtime;
        auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
        source->setClip(AudioClip::FromSamples(std::vector<int16_t>(22050 * 30), 22050, 1));
        source->setVolume(0.5f);
        source->Play();
        runtime.Frame(1 / 60.f);
        EXPECT_TRUE(source->isPlaying());
        // 0.5 × 128 = 64: volumes work on the dummy driver as on a real one.
        EXPECT_EQ(Mix_Volume(source->channel(), -1), 64);
    }
    EXPECT_EQ(log.lines().size(), 1u);
}

// The disk driver writes the mix to a file, here a buffer (about 23 ms of sound) per millisecond,
// so the file's growth tells how much sound has been played. With no delay at all it would write
// gigabytes a second.
class DiskMix {
public:
    // Members are built in the order they are declared, so path_ is ready when file_ takes its
    // string. The process id and test name keep parallel runs from sharing a file.
    explicit DiskMix(const std::string& testName)
        : path_(std::filesystem::temp_directory_path() /
                ("kerfwell_mix_" + std::to_string(::getpid()) + "_" + testName + ".raw")),
          driver_("SDL_AUDIODRIVER", "disk"),
          file_("SDL_DISKAUDIOFILE", path_.string()),
          delay_("SDL_DISKAUDIODELAY", "1") {}
    ~DiskMix() { std::filesystem::remove(path_); }

    // Whether the output grew by `bytes` before a generous bound ran out (a stalled mixer).
    bool WaitForGrowth(uintmax_t bytes) const {
        const uintmax_t start = Size();
        // 20000 waits of at least 0.5 ms give the mixer ten seconds or more.
        for (int i = 0; i < 20000 && Size() < start + bytes; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return Size() >= start + bytes;
    }
    uintmax_t Size() const {
        std::error_code error;
        uintmax_t size = std::filesystem::file_size(path_, error);
        // A file that does not exist yet counts as empty.
        return error ? 0 : size;
    }
    // The largest sample magnitude in `length` bytes written from `offset` on.
    int Peak(uintmax_t offset, uintmax_t length) const {
        std::ifstream in(path_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(offset));
        std::vector<char> bytes(length);
        in.read(bytes.data(), static_cast<std::streamsize>(length));
        // Near the end of the file fewer bytes may arrive; the rest must not be taken for samples.
        bytes.resize(static_cast<size_t>(in.gcount()));
        int peak = 0;
        // Joins two bytes, low one first, into a signed 16-bit sample; an odd last byte is
        // ignored.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            int16_t sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                                  (static_cast<uint8_t>(bytes[i + 1]) << 8));
            // Widened before abs, so -32768 gives 32768 without overflow.
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        return peak;
    }

private:
    std::filesystem::path path_;
    ScopedEnv driver_;
    ScopedEnv file_;
    ScopedEnv delay_;
};

// Two channels of two bytes per sample, matching how the device is opened.
constexpr int kMixBytesPerSecond = MIX_DEFAULT_FREQUENCY * 2 * 2;

TEST_F(AudioSystemTest, LoopingClipOutlastsItsLengthAndAPlainOneEnds) {
    DiskMix mix("loop");
    ASSERT_TRUE(AudioSystem::Open());
    ASSERT_EQ(AudioSystem::DriverName(), "disk");
    {
        Runtime runtime;
        // 220 samples at 22050 per second last about 10 ms.
        auto clip = AudioClip::FromSamples(std::vector<int16_t>(220, 3000), 22050, 1);
        auto* looping = GameObject::Create("Looping")->AddComponent<AudioSource>();
        auto* plain = GameObject::Create("Plain")->AddComponent<AudioSource>();
        for (AudioSource* source : {looping, plain}) source->setClip(clip);
        looping->setLoop(true);
        looping->Play();
        plain->Play();
        // Waits for twenty clip lengths of output, about 0.2 s of sound. Measuring sound written,
        // not time passed, keeps the result independent of how fast the machine mixes.
        ASSERT_TRUE(mix.WaitForGrowth(static_cast<uintmax_t>(kMixBytesPerSecond * clip->length() * 20)));
        EXPECT_TRUE(looping->isPlaying());
        EXPECT_FALSE(plain->isPlaying());
    }
}

TEST_F(AudioSystemTest, MutedOrSilencedSourcesAddNothingToTheMix) {
    DiskMix mix("mute");
    ASSERT_TRUE(AudioSystem::Open());
    struct Case {
        const char* label;
        float volume;
        bool mute;
        bool heard;
    };
    const Case cases[] = {
        {"full volume", 1.0f, false, true},
        {"muted", 1.0f, true, false},
        {"volume 0", 0.0f, false, false},
    };
    Runtime runtime;
    // A constant level of 8000 stands well clear of the threshold of 1000 used below.
    auto clip = AudioClip::FromSamples(std::vector<int16_t>(22050 * 30, 8000), 22050, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->setClip(clip);
        source->setVolume(c.volume);
        source->setMute(c.mute);
        source->Play();
        // The first tenth of a second is skipped so that output from before this source started is
        // not measured.
        ASSERT_TRUE(mix.WaitForGrowth(kMixBytesPerSecond / 10));
        const uintmax_t from = mix.Size();
        ASSERT_TRUE(mix.WaitForGrowth(kMixBytesPerSecond / 10));
        EXPECT_EQ(mix.Peak(from, kMixBytesPerSecond / 10) > 1000, c.heard);
        // The frame carries out the destruction and frees the channel, so a loud case cannot leak
        // into the next one.
        Destroy(&source->gameObject());
        runtime.Frame(1 / 60.f);
    }
}

}  // namespace
}  // namespace engine
