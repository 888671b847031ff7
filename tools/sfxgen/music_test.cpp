/*
 * Renders whole small pieces and checks the samples that come out. One group uses a three-track
 * piece to test length, looping, ringing out and the ceiling. The other holds a single note and
 * counts its zero crossings, which shows what pitch a symbol was turned into. Both rely on step
 * lengths that are whole numbers of frames.
 */
#include "tools/sfxgen/music.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/sfxgen/mastering.hpp"

namespace tools::sfxgen {
namespace {

// The release is left to the caller, since it decides how far a note rings past its end and thus
// over the loop point.
Voice Sine(double release) {
    Voice voice;
    voice.envelope = {0.005, 0.05, 0.6, release};
    voice.gain = 0.3;
    return voice;
}

Track Melodic(std::vector<std::string> pattern, double release) {
    Track track;
    track.voice = Sine(release);
    track.pattern = std::move(pattern);
    return track;
}

// Tempo 105 with sixteenth steps makes every step exactly 6300 frames, so pieces of different
// lengths line up frame for frame.
Music Piece(int bars, bool loop) {
    // The tail is zero so that a piece that does not loop is exactly its bars long. The single bar
    // of the pad repeats while the two chords alternate under it.
    Music music;
    music.tempo = 105.0;
    music.bars = bars;
    music.loop = loop;
    music.tail = 0.0;
    music.chords = {{0, 4, 7}, {5, 9, 12}};
    Track bass = Melodic({"1...1...3...1---", "1-------3---2---"}, 0.8);
    bass.octave = -1;
    bass.pan = -0.3;
    Track pad = Melodic({"c---------------"}, 1.5);
    pad.pan = 0.4;
    Track lead = Melodic({"5.3.1.3.5---8...", "..6.5.4.3.2.1---"}, 0.4);
    lead.notes = NoteSource::Scale;
    lead.octave = 1;
    music.tracks = {bass, pad, lead};
    return music;
}

TEST(MusicTest, ALoopIsStereoAndExactlyItsBarsLong) {
    const Audio audio = RenderMusic(Piece(2, true));
    EXPECT_EQ(audio.channels, 2);
    EXPECT_EQ(audio.frames(), 2u * 16u * 6300u);
}

// Plays the two bars three times over without looping and compares the middle pass with the loop.
// This works because everything ringing out of one pass dies away within the next: the longest
// release is 1.5 s and a pass lasts about 4.6 s. Seeds depend on the step, so a voice that sounds
// different for another seed would fail here.
TEST(MusicTest, ALoopIsWhatTheSamePiecePlaysOnceItIsUnderWay) {
    const Audio loop = RenderMusic(Piece(2, true));
    const Audio played = RenderMusic(Piece(6, false));
    ASSERT_EQ(played.frames(), 3 * loop.frames());
    // The second time round has the first one's ringing in it, as the wrapped loop must.
    const std::size_t offset = loop.samples.size();
    for (std::size_t i = 0; i < loop.samples.size(); ++i) {
        // The tolerance allows for float sums made in a different order. The middle pass also
        // stays clear of the first and last frames, which the fade silences.
        ASSERT_NEAR(loop.samples[i], played.samples[offset + i], 1e-5f) << "sample " << i;
    }
}

TEST(MusicTest, APieceThatDoesNotLoopRingsOutAndFades) {
    Music music = Piece(2, false);
    music.tail = 1.5;
    const Audio audio = RenderMusic(music);
    EXPECT_EQ(audio.frames(), 2u * 16u * 6300u + static_cast<std::size_t>(1.5 * kSampleRate));
    // The last two samples are the right and left channels of the final frame.
    EXPECT_EQ(audio.samples[audio.samples.size() - 1], 0.0f);
    EXPECT_EQ(audio.samples[audio.samples.size() - 2], 0.0f);
}

TEST(MusicTest, StaysUnderTheCeiling) {
    Music music = Piece(2, true);
    // Enough gain to push the mix into the limiter.
    music.gain = 4.0;
    for (float sample : RenderMusic(music).samples) ASSERT_LE(std::abs(sample), static_cast<float>(kCeiling));
}

struct NoteCase {
    const char* name;
    NoteSource notes;
    char symbol;
    int octave;
    double hz;
};

class MusicNoteTest : public ::testing::TestWithParam<NoteCase> {};

// One note held four seconds over an A minor chord on A3; its pitch is read from zero crossings.
TEST_P(MusicNoteTest, SymbolsPickTonesOfTheChordOrTheScale) {
    const NoteCase& c = GetParam();
    Music music;
    // One step a beat at tempo 60 makes each step one second, so the four symbols fill one bar of
    // four seconds.
    music.tempo = 60.0;
    music.stepsPerBeat = 1;
    music.bars = 1;
    music.root = 57;
    music.scale = {0, 2, 3, 5, 7, 8, 10};
    music.chords = {{0, 3, 7}};
    Track track = Melodic({std::string(1, c.symbol) + "---"}, 0.1);
    track.notes = c.notes;
    track.octave = c.octave;
    // Hard left gives the left channel the full level and the right a gain of exactly zero.
    track.pan = -1.0;
    music.tracks = {track};
    const Audio audio = RenderMusic(music);
    int crossings = 0;
    // Only seconds one to three are read, away from the attack and from the release that the loop
    // folds onto the start.
    for (std::size_t f = kSampleRate + 1; f < 3u * kSampleRate; ++f) {
        EXPECT_EQ(audio.samples[2 * f + 1], 0.0f) << "hard left leaves the right channel silent";
        if ((audio.samples[2 * (f - 1)] < 0.0f) != (audio.samples[2 * f] < 0.0f)) ++crossings;
    }
    // Two seconds with two crossings a cycle make four crossings per hertz: 220 Hz gives about
    // 880. One hertz of tolerance still tells neighbouring semitones apart.
    EXPECT_NEAR(crossings / 4.0, c.hz, 1.0);
}

// The last case in numbers: the ninth of seven scale tones is the second, 2, plus 12; with root 57
// and one octave up that is note 83, or 987.77 Hz.
INSTANTIATE_TEST_SUITE_P(Tones, MusicNoteTest,
                         ::testing::Values(NoteCase{"Root", NoteSource::Chord, '1', 0, 220.0},
                                           NoteCase{"Third", NoteSource::Chord, '2', 0, 261.63},
                                           NoteCase{"Fifth", NoteSource::Chord, '3', 0, 329.63},
                                           NoteCase{"ChordWrapsAnOctaveUp", NoteSource::Chord, '4', 0, 440.0},
                                           NoteCase{"Hit", NoteSource::Chord, 'x', 0, 220.0},
                                           NoteCase{"OctaveDown", NoteSource::Chord, '1', -1, 110.0},
                                           NoteCase{"ScaleSecond", NoteSource::Scale, '2', 0, 246.94},
                                           NoteCase{"ScaleSixth", NoteSource::Scale, '6', 0, 349.23},
                                           NoteCase{"ScaleWrapsAnOctaveUp", NoteSource::Scale, '9', 1,
                                                    987.77}),
                         [](const auto& info) { return std::string(info.param.name); });

// The default chord would give note 48, about 131 Hz, so 100 Hz can only come from the track's own
// pitch.
TEST(MusicTest, FixedTracksPlayTheirOwnPitch) {
    Music music;
    music.tempo = 60.0;
    music.stepsPerBeat = 1;
    music.bars = 1;
    Track drum = Melodic({"x---"}, 0.1);
    drum.notes = NoteSource::Fixed;
    drum.pitch = Sweep::Constant(100.0);
    music.tracks = {drum};
    const Audio audio = RenderMusic(music);
    int crossings = 0;
    for (std::size_t f = kSampleRate + 1; f < 3u * kSampleRate; ++f) {
        if ((audio.samples[2 * (f - 1)] < 0.0f) != (audio.samples[2 * f] < 0.0f)) ++crossings;
    }
    EXPECT_NEAR(crossings / 4.0, 100.0, 1.0);
}

}  // namespace
}  // namespace tools::sfxgen
