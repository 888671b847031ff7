/*
 * Makes clips from small files and generated samples on a real open mixer and checks their length,
 * name, silence and log output. Each test gets a folder of its own for the files it writes.
 * Lengths are compared with a small tolerance, because the mixer converts sound to the device's
 * rate and the frame count may be rounded. Failure cases capture the log as well, since a bad
 * sound must give exactly one line and a silent clip, not an exception.
 */
#include "engine/audio/audio_clip.hpp"

#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip_native.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// Writes the lowest byte first, the order WAV files use; it is kept apart from the writer in the
// audio code, so the file test does not lean on that one.
void Put(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i)));
}

// A mono 16-bit PCM file of `frames` zero samples.
void WriteWav(const std::filesystem::path& path, int sampleRate, int frames) {
    std::ofstream out(path, std::ios::binary);
    const uint32_t dataBytes = static_cast<uint32_t>(frames * 2);
    out.write("RIFF", 4);
    Put(out, 36 + dataBytes, 4);
    // Two tags in one write: the file type and the start of the format chunk that follows it.
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, 1, 2);
    Put(out, static_cast<uint32_t>(sampleRate), 4);
    Put(out, static_cast<uint32_t>(sampleRate * 2), 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, dataBytes, 4);
    for (int i = 0; i < frames; ++i) Put(out, 0, 2);
}

class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without an open device a clip turns silent with no log line, and the tests would fail
        // for a misleading reason.
        ASSERT_TRUE(AudioSystem::Open());
        // Process id and test name keep test processes running at the same time out of each
        // other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("kerfwell_audio_clip_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

TEST_F(AudioClipTest, WavFileLoadsWithItsLengthAndFileStemAsName) {
    // 11025 frames at 22050 Hz last half a second.
    WriteWav(dir_ / "Pon_Born.wav", 22050, 11025);
    LogCapture log;
    auto clip = AudioClip::Load((dir_ / "Pon_Born.wav").string());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(clip->isSilent());
    EXPECT_EQ(clip->name(), "Pon_Born");
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
}

TEST_F(AudioClipTest, UnusableFileLogsOneLineAndGivesASilentClip) {
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // clip is loaded.
    std::ofstream(dir_ / "broken.ogg") << "not a sound at all";
    std::ofstream(dir_ / "empty.wav");
    for (const char* file : {"missing.wav", "broken.ogg", "empty.wav"}) {
        SCOPED_TRACE(file);
        std::string path = (dir_ / file).string();
        // A fresh capture in each round, so the count below covers this one file.
        LogCapture log;
        auto clip = AudioClip::Load(path);
        // Has to stop the test on a mismatch, as the next line reads the first entry.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(path), std::string::npos);
        EXPECT_TRUE(clip->isSilent());
        EXPECT_EQ(clip->length(), 0.0f);
    }
}

TEST_F(AudioClipTest, SamplesInEitherFormatLastTheirFramesOverTheRate) {
    struct Case {
        const char* label;
        std::shared_ptr<AudioClip> clip;
        float seconds;
    };
    // Length counts frames, not samples: 4800 stereo samples are 2400 frames, and at 48000 Hz that
    // is 0.05 seconds.
    const Case cases[] = {
        {"int16 mono", AudioClip::FromSamples(std::vector<int16_t>(11025, 1000), 22050, 1), 0.5f},
        {"int16 stereo", AudioClip::FromSamples(std::vector<int16_t>(44100 * 2, -1000), 44100, 2), 1.0f},
        {"float mono", AudioClip::FromSamples(std::vector<float>(8000, 0.25f), 16000, 1), 0.5f},
        {"float stereo, out of range", AudioClip::FromSamples(std::vector<float>(4800, 3.0f), 48000, 2),
         0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(c.clip->isSilent());
        EXPECT_NEAR(c.clip->length(), c.seconds, 1e-3f);
    }
}

TEST_F(AudioClipTest, FloatSamplesAreClippedToFullScale) {
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));
    ASSERT_EQ(format, AUDIO_S16SYS) << "the check below reads 16-bit samples";
    auto clip =
        AudioClip::FromSamples(std::vector<float>(frequency * channels / 10, 5.0f), frequency, channels);
    const auto* samples = reinterpret_cast<const int16_t*>(ChunkOf(*clip)->abuf);
    EXPECT_EQ(samples[0], 32767);
    // alen is in bytes and a sample takes two, so this is the last sample of the chunk.
    EXPECT_EQ(samples[ChunkOf(*clip)->alen / 2 - 1], 32767);
}

TEST_F(AudioClipTest, SamplesTheMixerCannotTakeLogAndGiveASilentClip) {
    struct Case {
        const char* label;
        size_t samples;
        int rate;
        int channels;
    };
    // Each case breaks one rule alone; 101 samples over two channels leave one without a partner.
    const Case cases[] = {
        {"no channels", 100, 22050, 0},
        {"no rate", 100, 0, 1},
        {"half a stereo frame", 101, 22050, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        auto clip = AudioClip::FromSamples(std::vector<int16_t>(c.samples), c.rate, c.channels, "Generated");
        EXPECT_TRUE(clip->isSilent());
        ASSERT_EQ(log.lines().size(), 1u);
        // The given name is the only way to tell from the log which generated sound failed, as
        // there is no path.
        EXPECT_NE(log.lines()[0].find("Generated"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
