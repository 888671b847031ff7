#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sfxgen/audio.hpp"
#include "tools/sfxgen/sweep.hpp"
#include "tools/sfxgen/voice.hpp"

namespace tools::sfxgen {

// What the digits of a track's pattern count through.
enum class NoteSource { Chord, Scale, Fixed };

// One instrument and what it plays. A pattern holds one string a bar, each one symbol a step:
//   .   rest
//   -   the note before sounds one step longer
//   1-9 the nth tone of the bar's chord (Chord) or of the scale (Scale), on into higher octaves
//   c   every tone of the bar's chord at once
//   x   a hit: the track's own pitch for Fixed tracks (drums), the chord's first tone otherwise
struct Track {
    Voice voice;
    std::vector<std::string> pattern;
    NoteSource notes = NoteSource::Chord;
    Sweep pitch;
    int octave = 0;
    // -1 hard left, 0 centre, 1 hard right.
    double pan = 0.0;
};

// A piece for a step sequencer, rendered in stereo. Patterns and chords are cycled bar by bar
// when they are shorter than the piece.
struct Music {
    double tempo = 100.0;
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    int bars = 4;
    // A loop wraps what rings past its last bar onto its first; a piece that does not loop rings
    // on for `tail` seconds and fades out.
    bool loop = true;
    double tail = 1.0;
    double gain = 1.0;
    // The MIDI note of the tonic; chords and the scale are semitones above it.
    int root = 48;
    std::vector<int> scale{0, 2, 4, 5, 7, 9, 11};
    std::vector<std::vector<int>> chords{{0, 4, 7}};
    uint64_t seed = 1;
    std::vector<Track> tracks;

    int stepsPerBar() const { return beatsPerBar * stepsPerBeat; }
    double stepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
};

Audio RenderMusic(const Music& music);

}  // namespace tools::sfxgen
