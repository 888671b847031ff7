/*
 * Turns the step patterns of a piece into stereo samples. Each track is walked step by step; a
 * symbol becomes one or more pitches, each is rendered as a note and added into one shared buffer,
 * which grows when a note rings past the last bar. Once every track is in, the buffer is folded or
 * cut to length, scaled, limited and, if it does not loop, faded.
 */
#include "tools/sfxgen/music.hpp"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

#include "tools/sfxgen/mastering.hpp"

namespace tools::sfxgen {
namespace {

double MidiToHz(double note) {
    // Note 69 is 440 Hz and twelve notes double it, so 57 gives 220 Hz.
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

// The nth (1-based) entry of a ladder of semitones that repeats an octave higher each time round.
int Rung(const std::vector<int>& ladder, int n) {
    const int size = static_cast<int>(ladder.size());
    // With the ladder 0, 4, 7, n = 4 gives entry 0 plus 12. The ladder must not be empty and n
    // must be at least 1.
    return ladder[(n - 1) % size] + 12 * ((n - 1) / size);
}

// Holds a reference to the piece, which must outlive it. Play may run many times, Finish once,
// since it moves the buffer out.
class Sequencer {
public:
    explicit Sequencer(const Music& music) : music_(music) {
        steps_ = music.bars * music.stepsPerBar();
        audio_.channels = 2;
        audio_.samples.assign(2 * FrameOf(steps_), 0.0f);
    }

    std::size_t FrameOf(int step) const {
        // Rounds from the start of the piece, not step by step, so errors do not add up: at tempo
        // 110 steps 1 and 2 start at frames 6014 and 12027.
        return static_cast<std::size_t>(std::lround(step * music_.stepSeconds() * kSampleRate));
    }

    void Play(const Track& track, uint64_t trackIndex) {
        const int perBar = music_.stepsPerBar();
        const auto symbolAt = [&](int step) {
            return track
                .pattern[static_cast<std::size_t>(step / perBar) % track.pattern.size()][step % perBar];
        };
        for (int step = 0; step < steps_; ++step) {
            const char symbol = symbolAt(step);
            // A hold was already counted in the length of the note before it.
            if (symbol == '.' || symbol == '-') continue;
            int length = 1;
            while (step + length < steps_ && symbolAt(step + length) == '-') ++length;
            // Holds run on over bar lines but end with the piece.
            const double gate = length * music_.stepSeconds();
            const std::vector<Sweep> pitches = Pitches(track, symbol, step / perBar);
            for (std::size_t n = 0; n < pitches.size(); ++n) {
                // Sixteen seeds a step keep up to sixteen chord tones apart from the next step's.
                const uint64_t seed = MixSeed(music_.seed, trackIndex, static_cast<uint64_t>(step) * 16 + n);
                Add(RenderNote(track.voice, pitches[n], gate, seed), FrameOf(step), track.pan);
            }
        }
    }

    Audio Finish() {
        // Fold first, so that the limiter sees the summed tail; fade last, as it only lowers
        // levels. A loop gets no fade, which would leave a gap at the seam.
        const std::size_t frames = FrameOf(steps_);
        if (music_.loop) {
            WrapTail(audio_, frames);
        } else {
            audio_.samples.resize(2 * (frames + static_cast<std::size_t>(music_.tail * kSampleRate)), 0.0f);
        }
        for (float& sample : audio_.samples) sample *= static_cast<float>(music_.gain);
        SoftLimit(audio_);
        if (!music_.loop) FadeEnds(audio_, 0.0, music_.tail);
        return std::move(audio_);
    }

private:
    std::vector<Sweep> Pitches(const Track& track, char symbol, int bar) const {
        // Fixed tracks ignore the symbol, the chord and the octave.
        if (track.notes == NoteSource::Fixed) return {track.pitch};
        const std::vector<int>& chord = music_.chords[static_cast<std::size_t>(bar) % music_.chords.size()];
        const auto at = [&](int semitones) {
            return Sweep::Constant(MidiToHz(music_.root + 12 * track.octave + semitones));
        };
        if (symbol == 'x') return {at(chord.front())};
        if (symbol == 'c') {
            std::vector<Sweep> all;
            for (int tone : chord) all.push_back(at(tone));
            return all;
        }
        const int n = symbol - '0';
        return {at(Rung(track.notes == NoteSource::Chord ? chord : music_.scale, n))};
    }

    // Equal-power panning: a sound moved off centre keeps its loudness.
    void Add(const std::vector<float>& note, std::size_t frame, double pan) {
        // The pan spans a quarter circle: the centre gives both sides 0.707, whose squares sum to
        // one.
        const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
        const auto left = static_cast<float>(std::cos(angle));
        const auto right = static_cast<float>(std::sin(angle));
        const std::size_t end = 2 * (frame + note.size());
        if (audio_.samples.size() < end) audio_.samples.resize(end, 0.0f);
        for (std::size_t i = 0; i < note.size(); ++i) {
            audio_.samples[2 * (frame + i)] += left * note[i];
            audio_.samples[2 * (frame + i) + 1] += right * note[i];
        }
    }

    const Music& music_;
    int steps_ = 0;
    Audio audio_;
};

}  // namespace

Audio RenderMusic(const Music& music) {
    Sequencer sequencer(music);
    for (std::size_t t = 0; t < music.tracks.size(); ++t) sequencer.Play(music.tracks[t], t);
    return sequencer.Finish();
}

}  // namespace tools::sfxgen
