/*
 * Renders every sound in the content table from its parameter file and checks the audio itself:
 * length and channel count, peak level, how it ends, and that repeated renders encode to identical
 * bytes. Each parameterised test reads its file afresh through Read, and the table's Shape decides
 * which length and ending limits apply. A last test compares the table with the directory, so a
 * sound has to be added or removed in both places together.
 */
#include "tools/sfxgen/sound.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "tools/sfxgen/sound_file.hpp"
#include "tools/sfxgen/wav.hpp"

namespace tools::sfxgen {
namespace {

const std::filesystem::path kParams = KERFWELL_SOUND_PARAMS_DIR;

// Effect and LoopingEffect must parse as an Effect and render in mono, Loop and Piece as Music in
// stereo. The two looping shapes are tested for a smooth seam, the others for silent ends.
enum class Shape { Effect, LoopingEffect, Loop, Piece };

// `name` is both the file's name without .json and the test's suffix, so it may hold only letters,
// digits and underscores.
struct ContentCase {
    const char* name;
    Shape shape;
};

// Every sound the game plays by name, in the order its effects player lists them, then the music.
const ContentCase kContent[] = {
    {"Bump", Shape::Effect},          {"Cut", Shape::Effect},
    {"Button", Shape::Effect},        {"Makimodoshi", Shape::Effect},
    {"Slide", Shape::Effect},         {"Slide2", Shape::Effect},
    {"BumpEnd", Shape::Effect},       {"Cutter", Shape::Effect},
    {"StageSelect", Shape::Effect},   {"StagePressed", Shape::Effect},
    {"ShowHint", Shape::Effect},      {"Mistake", Shape::Effect},
    {"Roll", Shape::LoopingEffect},   {"Click", Shape::Effect},
    {"Pon_Delete", Shape::Effect},    {"Pon_Born", Shape::Effect},
    {"Cleared", Shape::Effect},       {"Pon", Shape::Effect},
    {"Open", Shape::Effect},          {"starLevelFinish", Shape::Effect},
    {"starLevelFail", Shape::Effect}, {"music_0", Shape::Loop},
    {"music_1", Shape::Loop},         {"music_2", Shape::Loop},
    {"music_3", Shape::Piece},
};

// GoogleTest finds this by its name and the parameter's type, so it must stay in the namespace of
// ContentCase; without it a failure prints the struct as raw bytes.
void PrintTo(const ContentCase& c, std::ostream* out) {
    *out << c.name;
}

class ContentSoundTest : public ::testing::TestWithParam<ContentCase> {
protected:
    Sound Read() const { return ReadSoundFile(kParams / (std::string(GetParam().name) + ".json")); }
};

TEST_P(ContentSoundTest, IsAsLongAsItsKindShouldBe) {
    const ContentCase& c = GetParam();
    const Sound sound = Read();
    const bool effect = c.shape == Shape::Effect || c.shape == Shape::LoopingEffect;
    // std::get further down throws on the wrong kind, so a mismatch has to stop the test here.
    ASSERT_EQ(std::holds_alternative<Effect>(sound), effect);
    const Audio audio = Render(sound);
    const double seconds = static_cast<double>(audio.frames()) / kSampleRate;
    if (effect) {
        EXPECT_EQ(audio.channels, 1);
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 1.5);
        EXPECT_EQ(std::get<Effect>(sound).loop, c.shape == Shape::LoopingEffect);
    } else {
        EXPECT_EQ(audio.channels, 2);
        EXPECT_GE(seconds, c.shape == Shape::Piece ? 2.0 : 8.0);
        EXPECT_LE(seconds, 16.5);
        EXPECT_EQ(std::get<Music>(sound).loop, c.shape == Shape::Loop);
    }
}

TEST_P(ContentSoundTest, NeverClipsAndIsNotSilent) {
    const Audio audio = Render(Read());
    float peak = 0.0f;
    for (float sample : audio.samples) peak = std::max(peak, std::abs(sample));
    EXPECT_LE(peak, 0.99f);
    EXPECT_GE(peak, 0.1f);
}

TEST_P(ContentSoundTest, EndsCleanly) {
    const Audio audio = Render(Read());
    const std::size_t last = audio.frames() - 1;
    for (int ch = 0; ch < audio.channels; ++ch) {
        const float first = audio.samples[ch];
        // Samples are interleaved by channel: in stereo, frame 10 of channel 1 is at 10 * 2 + 1 =
        // 21.
        const float end = audio.samples[last * audio.channels + ch];
        if (GetParam().shape == Shape::Effect || GetParam().shape == Shape::Piece) {
            EXPECT_LT(std::abs(first), 0.001f);
            EXPECT_LT(std::abs(end), 0.001f);
        } else {
            // A loop has no ends to fade: its last sample must lead into its first without a jump.
            EXPECT_LT(std::abs(end - first), 0.05f) << "channel " << ch;
        }
    }
}

TEST_P(ContentSoundTest, TheSameParametersGiveTheSameBytes) {
    const std::vector<uint8_t> first = EncodeWav(Render(Read()));
    // Something else rendered in between must leave nothing behind that changes the next render.
    Render(ReadSoundFile(kParams / "Cutter.json"));
    EXPECT_EQ(EncodeWav(Render(Read())), first);
}

INSTANTIATE_TEST_SUITE_P(Content, ContentSoundTest, ::testing::ValuesIn(kContent),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentSoundFilesTest, HoldsNoParameterFileThatNothingPlays) {
    std::set<std::string> expected;
    for (const ContentCase& c : kContent) expected.insert(std::string(c.name) + ".json");
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(kParams)) {
        found.insert(entry.path().filename().string());
    }
    // Comparing whole sets fails both ways: for a file without a row and for a row without a file.
    // Anything else in the directory counts too.
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace tools::sfxgen
