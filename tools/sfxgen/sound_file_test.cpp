/*
 * Pins what the JSON sound parser accepts and how it reports what it refuses. Two well-formed
 * texts, an effect and a piece of music, are parsed and compared with the values written in them.
 * A parameterised table then feeds one faulty text per row to ParseSound and compares the whole
 * message, so a changed range, field name or order of checks shows up here. Two last tests cover
 * text that is not JSON and a path that cannot be read.
 */
#include "tools/sfxgen/sound_file.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tools::sfxgen {
namespace {

// The layer gives `pitch` as an object with two ends and a time but `cutoff` as a bare number, so
// one text covers both ways to write a sweep.
constexpr const char* kEffect = R"({
  "kind": "effect", "duration": 0.3, "gain": 0.8, "seed": 9,
  "layers": [{"wave": "noise", "start": 0.05, "length": 0.1, "pitch": {"from": 200, "to": 800, "time": 0.1},
              "envelope": {"attack": 0.01, "decay": 0.02, "sustain": 0.5, "release": 0.05},
              "filter": {"type": "bandpass", "cutoff": 1200, "q": 3, "poles": 2},
              "partials": [[1, 1], [2.7, 0.3]], "unison": 2, "detune": 5,
              "vibrato": {"rate": 5, "depth": 0.2}, "tremolo": {"rate": 8, "depth": 0.5}, "gain": 0.7}]
})";

// Three beats of two steps make a bar of six, so each pattern string must hold exactly six
// characters. The first track picks its notes with digits and `c`, the second has its own pitch
// and uses only `x`. The second also gives one string for two bars, which must be accepted.
constexpr const char* kMusic = R"({
  "kind": "music", "tempo": 90, "bars": 2, "beats_per_bar": 3, "steps_per_beat": 2, "root": 50,
  "chords": [[0, 4, 7], [5, 9, 12]], "loop": false, "tail": 2,
  "tracks": [{"wave": "triangle", "notes": "scale", "octave": 1, "pan": 0.5, "pattern": ["1-3.5.", "c....."]},
             {"wave": "noise", "pitch": {"from": 150, "to": 50, "time": 0.1}, "pattern": ["x..x.."]}]
})";

TEST(SoundFileTest, ReadsEveryFieldOfAnEffect) {
    const Sound sound = ParseSound(kEffect, "Whoosh.json");
    // std::get throws when the text was read as the other kind, which fails the test here.
    const auto& effect = std::get<Effect>(sound);
    EXPECT_DOUBLE_EQ(effect.duration, 0.3);
    EXPECT_DOUBLE_EQ(effect.gain, 0.8);
    EXPECT_EQ(effect.seed, 9u);
    ASSERT_EQ(effect.layers.size(), 1u);
    const Layer& layer = effect.layers[0];
    EXPECT_EQ(layer.voice.wave, Wave::Noise);
    EXPECT_DOUBLE_EQ(layer.start, 0.05);
    EXPECT_DOUBLE_EQ(layer.pitch.to, 800.0);
    EXPECT_DOUBLE_EQ(layer.voice.envelope.sustain, 0.5);
    EXPECT_EQ(layer.voice.filter, FilterType::BandPass);
    // One second in, a sweep with no glide time returns its `to` end, so this catches a bare
    // number stored only in `from`.
    EXPECT_DOUBLE_EQ(layer.voice.cutoff.At(1.0), 1200.0);
    EXPECT_DOUBLE_EQ(layer.voice.resonance, 3.0);
    EXPECT_EQ(layer.voice.poles, 2);
    ASSERT_EQ(layer.voice.partials.size(), 2u);
    EXPECT_DOUBLE_EQ(layer.voice.partials[1].ratio, 2.7);
    EXPECT_EQ(layer.voice.unison, 2);
    EXPECT_DOUBLE_EQ(layer.voice.tremolo.depth, 0.5);
    EXPECT_DOUBLE_EQ(layer.voice.gain, 0.7);
}

TEST(SoundFileTest, ReadsEveryFieldOfAPiece) {
    const Sound sound = ParseSound(kMusic, "music.json");
    const auto& music = std::get<Music>(sound);
    EXPECT_DOUBLE_EQ(music.tempo, 90.0);
    EXPECT_EQ(music.stepsPerBar(), 6);
    EXPECT_EQ(music.root, 50);
    EXPECT_FALSE(music.loop);
    ASSERT_EQ(music.chords.size(), 2u);
    ASSERT_EQ(music.tracks.size(), 2u);
    EXPECT_EQ(music.tracks[0].notes, NoteSource::Scale);
    EXPECT_EQ(music.tracks[0].pattern[1], "c.....");
    EXPECT_DOUBLE_EQ(music.tracks[0].pan, 0.5);
    // The text names no `notes` for this track; having a pitch of its own is what must select
    // Fixed.
    EXPECT_EQ(music.tracks[1].notes, NoteSource::Fixed);
    EXPECT_DOUBLE_EQ(music.tracks[1].pitch.from, 150.0);
}

// One malformed text and the error it must raise. `name` becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores; `message` leaves out the file
// name, which the test puts in front.
struct BadCase {
    const char* name;
    std::string text;
    std::string message;
};

class SoundFileErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(SoundFileErrorTest, NamesTheFileAndTheField) {
    const BadCase& c = GetParam();
    try {
        ParseSound(c.text, "content/sounds/Bad.json");
        // Without this an accepted text would leave the try block and pass with nothing compared.
        FAIL() << "no error for " << c.text;
    } catch (const SoundFileError& error) {
        EXPECT_EQ(std::string(error.what()), "content/sounds/Bad.json: " + c.message);
    }
}

// A short valid layer list for rows whose fault lies elsewhere. It is a bare field, so a row's
// text ends in a comma before it and adds the closing brace after.
const std::string kLayer = R"("layers": [{"length": 0.1}])";
// This bar of four steps is too short at the default sixteen, as ShortBar shows. Rows can use it
// only where another check fails first, as the missing tempo and the empty chord do; rows meant to
// reach the pattern's symbols set `steps_per_beat` to 1.
const std::string kTracks = R"("tracks": [{"pattern": ["1..."]}])";

// Indexes in a field path count from 0 but steps in a message count from 1: in `1.q.` the bad
// character has index 2 and is reported as step 3. In `1-.-` the first dash holds the note, while
// the second follows a rest and is refused. LayerAfterTheEnd starts at 1 in an effect 1 second
// long, so a start equal to the duration is already too late. NoKind and UnknownKind lack layers
// as well, so `kind` must be reported first.
INSTANTIATE_TEST_SUITE_P(
    Malformed, SoundFileErrorTest,
    ::testing::Values(
        BadCase{"NotAnObject", "[1, 2]", "expected an object"},
        BadCase{"NoKind", R"({"duration": 1})", "kind: missing"},
        BadCase{"UnknownKind", R"({"kind": "song"})", "kind: expected effect or music, got \"song\""},
        BadCase{"NoDuration", R"({"kind": "effect", )" + kLayer + "}", "duration: missing"},
        BadCase{"DurationText", R"({"kind": "effect", "duration": "long", )" + kLayer + "}",
                "duration: expected a number"},
        BadCase{"DurationZero", R"({"kind": "effect", "duration": 0, )" + kLayer + "}",
                "duration: expected a number from 0.01 to 60, got 0"},
        BadCase{"NoLayers", R"({"kind": "effect", "duration": 1, "layers": []})",
                "layers: expected at least one entry"},
        BadCase{"MisspeltField", R"({"kind": "effect", "duration": 1, "gian": 2, )" + kLayer + "}",
                "gian: unknown field"},
        BadCase{"LayerLength", R"({"kind": "effect", "duration": 1, "layers": [{"length": 0.1}, {}]})",
                "layers[1].length: missing"},
        BadCase{"LayerAfterTheEnd",
                R"({"kind": "effect", "duration": 1, "layers": [{"length": 1, "start": 1}]})",
                "layers[0].start: starts after the effect has ended"},
        BadCase{"Wave", R"({"kind": "effect", "duration": 1, "layers": [{"length": 1, "wave": "sin"}]})",
                "layers[0].wave: expected one of sine, triangle, square, saw, noise, got \"sin\""},
        BadCase{"EnvelopeField",
                R"({"kind": "effect", "duration": 1, "layers": [{"length": 1, "envelope": {"atack": 1}}]})",
                "layers[0].envelope.atack: unknown field"},
        BadCase{"Sustain",
                R"({"kind": "effect", "duration": 1, "layers": [{"length": 1, "envelope": {"sustain": 2}}]})",
                "layers[0].envelope.sustain: expected a number from 0 to 1, got 2"},
        BadCase{"PitchSweepEnd",
                R"({"kind": "effect", "duration": 1, "layers": [{"length": 1, "pitch": {"from": 200}}]})",
                "layers[0].pitch.to: missing"},
        BadCase{"FilterType",
                R"({"kind": "effect", "duration": 1, "layers": [{"length": 1, "filter": {"cutoff": 300}}]})",
                "layers[0].filter.type: missing"},
        BadCase{"Poles",
                R"({"kind": "effect", "duration": 1, "layers": [{"length": 1,)"
                R"( "filter": {"type": "lowpass", "cutoff": 300, "poles": 5}}]})",
                "layers[0].filter.poles: expected a whole number from 1 to 4, got 5"},
        BadCase{"Partial",
                R"({"kind": "effect", "duration": 1, "layers": [{"length": 1, "partials": [[1]]}]})",
                "layers[0].partials[0]: expected [ratio, gain]"},
        BadCase{"Unison", R"({"kind": "effect", "duration": 1, "layers": [{"length": 1, "unison": 2.5}]})",
                "layers[0].unison: expected a whole number"},
        BadCase{"Seed", R"({"kind": "effect", "duration": 1, "seed": -1, )" + kLayer + "}",
                "seed: expected a whole number from 0 up"},
        BadCase{"NoTempo", R"({"kind": "music", "bars": 1, "chords": [[0]], )" + kTracks + "}",
                "tempo: missing"},
        BadCase{"EmptyChord",
                R"({"kind": "music", "tempo": 90, "bars": 1, "chords": [[0], []], )" + kTracks + "}",
                "chords[1]: expected at least one entry"},
        BadCase{
            "ShortBar",
            R"({"kind": "music", "tempo": 90, "bars": 1, "chords": [[0]], "tracks": [{"pattern": ["1..."]}]})",
            "tracks[0].pattern[0]: expected 16 steps, got 4"},
        BadCase{"Symbol",
                R"({"kind": "music", "tempo": 90, "bars": 1, "steps_per_beat": 1, "chords": [[0]],)"
                R"( "tracks": [{"pattern": ["1.q."]}]})",
                "tracks[0].pattern[0]: step 3: 'q' is not one of .-123456789cx"},
        BadCase{"HoldAfterRest",
                R"({"kind": "music", "tempo": 90, "bars": 1, "steps_per_beat": 1, "chords": [[0]],)"
                R"( "tracks": [{"pattern": ["1-.-"]}]})",
                "tracks[0].pattern[0]: step 4: '-' holds no note"},
        BadCase{"DrumPlaysNotes",
                R"({"kind": "music", "tempo": 90, "bars": 1, "steps_per_beat": 1, "chords": [[0]],)"
                R"( "tracks": [{"pitch": 60, "pattern": ["x.1."]}]})",
                "tracks[0].pattern[0]: step 3: '1' is not one of .-x"},
        BadCase{"DrumWithNotes",
                R"({"kind": "music", "tempo": 90, "bars": 1, "steps_per_beat": 1, "chords": [[0]],)"
                R"( "tracks": [{"pitch": 60, "notes": "scale", "pattern": ["x..."]}]})",
                "tracks[0].notes: a track with its own pitch plays no notes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundFileErrorTest, BrokenJsonNamesTheFileAndWhere) {
    try {
        ParseSound("{\"kind\": \"effect\",\n \"duration\": }", "Broken.json");
        FAIL();
    } catch (const SoundFileError& error) {
        const std::string message = error.what();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(message.rfind("Broken.json: not valid JSON: ", 0), 0u) << message;
        EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    }
}

TEST(SoundFileErrorTest, AMissingFileIsNamed) {
    EXPECT_THROW(
        {
            try {
                ReadSoundFile("/nonexistent/Nothing.json");
            } catch (const SoundFileError& error) {
                EXPECT_STREQ(error.what(), "/nonexistent/Nothing.json: cannot be read");
                // Passes the exception on to EXPECT_THROW, which would otherwise report that
                // nothing was thrown.
                throw;
            }
        },
        SoundFileError);
}

}  // namespace
}  // namespace tools::sfxgen
