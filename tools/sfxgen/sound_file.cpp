/*
 * Reads a JSON parameter file into an effect or a piece of music and refuses whatever it does not
 * understand. The text is parsed into one document, and small nodes walk over it, each knowing its
 * place so that an error can name the file and the field. The readers below take a node, check its
 * field names, then fill a struct whose defaults stand where a field is absent. Some fields set
 * limits for others, so the order of reading matters. Every complaint leaves as a SoundFileError.
 */
#include "tools/sfxgen/sound_file.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <vector>

namespace tools::sfxgen {
namespace {

using nlohmann::json;
using Keys = std::vector<std::string_view>;

// In seconds, for an effect's duration and for the times inside a voice, layer or glide. The
// length of music is bounded by its bars and tempo instead.
constexpr double kLongest = 60.0;

// The fields ReadVoice takes, shared by layers and tracks. A new voice field must be added here
// too, or ExpectObject refuses it as unknown.
const Keys kVoiceKeys{"wave",   "envelope", "partials", "unison", "detune",
                      "filter", "vibrato",  "tremolo",  "gain"};

// Works on its own copy of the first list, so the shared voice keys stay as they are.
Keys Join(Keys keys, const Keys& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// A stream drops trailing zeros, so a limit reads as 60 and not 60.000000.
std::string Show(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// One value of the file and where it sits, so that every complaint can say which field it is about.
class Node {
public:
    // Only pointers to the value and the file name are kept, so the document and the name must
    // outlive every node made from them.
    Node(const json& value, std::string path, const std::string& file)
        : value_(&value), path_(std::move(path)), file_(&file) {}

    [[noreturn]] void Fail(const std::string& problem) const { Complain(path_, problem); }

    // An object whose fields are all among `known`: a misspelt field would otherwise be ignored silently.
    void ExpectObject(const Keys& known) const {
        if (!value_->is_object()) Fail("expected an object");
        for (const auto& item : value_->items()) {
            if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
                Complain(Child(item.key()), "unknown field");
            }
        }
    }

    // Also true for a field set to null, which then fails its type check and does not count as
    // absent.
    bool Has(std::string_view key) const { return value_->contains(key); }

    Node Field(std::string_view key) const {
        if (!Has(key)) Complain(Child(key), "missing");
        return Node(value_->at(key), Child(key), *file_);
    }

    std::vector<Node> Items() const {
        if (!value_->is_array()) Fail("expected a list");
        std::vector<Node> items;
        for (std::size_t i = 0; i < value_->size(); ++i) {
            // Gives each entry its index, counted from 0, as in layers[0].
            items.emplace_back((*value_)[i], path_ + "[" + std::to_string(i) + "]", *file_);
        }
        return items;
    }

    std::vector<Node> NonEmptyItems() const {
        std::vector<Node> items = Items();
        if (items.empty()) Fail("expected at least one entry");
        return items;
    }

    bool IsNumber() const { return value_->is_number(); }

    double Number(double min, double max) const {
        if (!value_->is_number()) Fail("expected a number");
        const double value = value_->get<double>();
        // Written as a negated range so that a NaN, which fails every comparison, would be refused
        // as well.
        if (!(value >= min && value <= max)) {
            Fail("expected a number from " + Show(min) + " to " + Show(max) + ", got " + Show(value));
        }
        return value;
    }

    int Integer(int min, int max) const {
        // Goes by how the number is written: 4 passes, 4.0 does not.
        if (!value_->is_number_integer()) Fail("expected a whole number");
        // Compared as 64 bits before narrowing, so 5000000000 is refused and not wrapped into some
        // smaller int.
        const auto value = value_->get<int64_t>();
        if (value < min || value > max) {
            Fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                 ", got " + std::to_string(value));
        }
        return static_cast<int>(value);
    }

    uint64_t Seed() const {
        // The parser stores whole numbers without a minus sign as unsigned, so -1 and 1.5 both
        // fail here.
        if (!value_->is_number_unsigned()) Fail("expected a whole number from 0 up");
        return value_->get<uint64_t>();
    }

    bool Flag() const {
        if (!value_->is_boolean()) Fail("expected true or false");
        return value_->get<bool>();
    }

    std::string Text() const {
        if (!value_->is_string()) Fail("expected text");
        return value_->get<std::string>();
    }

    // Collects the names while it searches, so the complaint can list them all. T must be spelled
    // out by the caller, since it cannot be deduced from a braced list.
    template <typename T>
    T Choice(const std::vector<std::pair<std::string_view, T>>& choices) const {
        const std::string text = Text();
        std::string names;
        for (const auto& [name, choice] : choices) {
            if (name == text) return choice;
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        Fail("expected one of " + names + ", got \"" + text + "\"");
    }

    // The forms that take a key read an optional field. The fallback is returned as it is, without
    // the range check.
    double Number(std::string_view key, double fallback, double min, double max) const {
        return Has(key) ? Field(key).Number(min, max) : fallback;
    }
    int Integer(std::string_view key, int fallback, int min, int max) const {
        return Has(key) ? Field(key).Integer(min, max) : fallback;
    }
    uint64_t Seed(std::string_view key) const { return Has(key) ? Field(key).Seed() : 1; }
    bool Flag(std::string_view key, bool fallback) const { return Has(key) ? Field(key).Flag() : fallback; }

private:
    std::string Child(std::string_view key) const {
        // The root has an empty path, so its fields carry no leading dot.
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    [[noreturn]] void Complain(const std::string& path, const std::string& problem) const {
        // A message reads like: hit.json: layers[0].gain: expected a number from 0 to 4, got 9.
        throw SoundFileError(*file_ + ": " + (path.empty() ? "" : path + ": ") + problem);
    }

    const json* value_;
    std::string path_;
    const std::string* file_;
};

// A plain number, or a glide {"from", "to", "time"}.
Sweep ReadSweep(const Node& node, double min, double max) {
    if (node.IsNumber()) return Sweep::Constant(node.Number(min, max));
    // Anything that is neither a number nor an object, such as a quoted "440", is refused here.
    node.ExpectObject({"from", "to", "time"});
    const double from = node.Field("from").Number(min, max);
    // Both ends are required and share one range; without a time it is zero.
    return {from, node.Field("to").Number(min, max), node.Number("time", 0.0, 0.0, kLongest)};
}

Envelope ReadEnvelope(const Node& node) {
    node.ExpectObject({"attack", "decay", "sustain", "release"});
    // Starts from the struct's own defaults, so a file may give only the stages it wants to
    // change.
    Envelope envelope;
    envelope.attack = node.Number("attack", envelope.attack, 0.0, kLongest);
    envelope.decay = node.Number("decay", envelope.decay, 0.0, kLongest);
    envelope.sustain = node.Number("sustain", envelope.sustain, 0.0, 1.0);
    envelope.release = node.Number("release", envelope.release, 0.0, kLongest);
    return envelope;
}

// Both fields are required; the caller sets the depth limit, 12 for vibrato and 1 for tremolo.
Wobble ReadWobble(const Node& node, double deepest) {
    node.ExpectObject({"rate", "depth"});
    return {node.Field("rate").Number(0.0, 100.0), node.Field("depth").Number(0.0, deepest)};
}

std::vector<Partial> ReadPartials(const Node& node) {
    // Starts empty, so a list in the file replaces the voice's default partials and does not add
    // to them.
    std::vector<Partial> partials;
    for (const Node& item : node.NonEmptyItems()) {
        const std::vector<Node> pair = item.Items();
        if (pair.size() != 2) item.Fail("expected [ratio, gain]");
        partials.push_back({pair[0].Number(0.01, 32.0), pair[1].Number(0.0, 4.0)});
    }
    return partials;
}

// Fills the filter fields of the voice directly. No filter at all is chosen by leaving the field
// out, as the list of types has no name for it.
void ReadFilter(const Node& node, Voice& voice) {
    node.ExpectObject({"type", "cutoff", "q", "poles"});
    voice.filter = node.Field("type").Choice<FilterType>({{"lowpass", FilterType::LowPass},
                                                          {"highpass", FilterType::HighPass},
                                                          {"bandpass", FilterType::BandPass}});
    voice.cutoff = ReadSweep(node.Field("cutoff"), 10.0, 20000.0);
    voice.resonance = node.Number("q", voice.resonance, 0.1, 50.0);
    // The limit is the size of the filter's state arrays, one entry a section.
    voice.poles = node.Integer("poles", voice.poles, 1, Filter::kMaxPoles);
}

// Takes the whole layer or track, as voice fields sit beside its other fields. The caller has to
// check the names first, because only it knows the full list.
Voice ReadVoice(const Node& node) {
    Voice voice;
    if (node.Has("wave")) {
        voice.wave = node.Field("wave").Choice<Wave>({{"sine", Wave::Sine},
                                                      {"triangle", Wave::Triangle},
                                                      {"square", Wave::Square},
                                                      {"saw", Wave::Saw},
                                                      {"noise", Wave::Noise}});
    }
    if (node.Has("envelope")) voice.envelope = ReadEnvelope(node.Field("envelope"));
    if (node.Has("partials")) voice.partials = ReadPartials(node.Field("partials"));
    voice.unison = node.Integer("unison", voice.unison, 1, 8);
    voice.detune = node.Number("detune", voice.detune, 0.0, 100.0);
    if (node.Has("filter")) ReadFilter(node.Field("filter"), voice);
    if (node.Has("vibrato")) voice.vibrato = ReadWobble(node.Field("vibrato"), 12.0);
    if (node.Has("tremolo")) voice.tremolo = ReadWobble(node.Field("tremolo"), 1.0);
    voice.gain = node.Number("gain", voice.gain, 0.0, 4.0);
    return voice;
}

Effect ReadEffect(const Node& root) {
    root.ExpectObject({"kind", "duration", "gain", "fade_in", "fade_out", "loop", "seed", "layers"});
    Effect effect;
    // Read before the fades and layers, which are checked against it: with a duration of 0.5, a
    // fade_out of 0.6 is refused.
    effect.duration = root.Field("duration").Number(0.01, kLongest);
    effect.gain = root.Number("gain", effect.gain, 0.0, 4.0);
    effect.fadeIn = root.Number("fade_in", effect.fadeIn, 0.0, effect.duration);
    effect.fadeOut = root.Number("fade_out", effect.fadeOut, 0.0, effect.duration);
    effect.loop = root.Flag("loop", effect.loop);
    effect.seed = root.Seed("seed");
    for (const Node& item : root.Field("layers").NonEmptyItems()) {
        item.ExpectObject(Join(kVoiceKeys, {"start", "length", "pitch"}));
        Layer layer;
        layer.voice = ReadVoice(item);
        layer.start = item.Number("start", 0.0, 0.0, kLongest);
        // The field is certain to exist here: the default start of 0 is below the shortest
        // duration, 0.01.
        if (layer.start >= effect.duration) item.Field("start").Fail("starts after the effect has ended");
        layer.length = item.Field("length").Number(0.0, kLongest);
        layer.pitch =
            item.Has("pitch") ? ReadSweep(item.Field("pitch"), 1.0, 20000.0) : Sweep::Constant(440.0);
        effect.layers.push_back(std::move(layer));
    }
    return effect;
}

std::vector<int> ReadSemitones(const Node& node) {
    std::vector<int> semitones;
    // An empty list is refused because the sequencer takes a remainder by its size and reads its
    // first entry.
    for (const Node& item : node.NonEmptyItems()) semitones.push_back(item.Integer(-24, 48));
    return semitones;
}

// Needs the track's note source and the music's beats and steps to be set already, since they
// decide the allowed symbols and the length of a bar.
void ReadPattern(const Node& node, const Music& music, Track& track) {
    const bool fixed = track.notes == NoteSource::Fixed;
    const std::string_view symbols = fixed ? ".-x" : ".-123456789cx";
    // Lives outside the loop over bars, so a bar may open with a hold when the one before ended on
    // a note or a hold.
    bool sounding = false;
    for (const Node& bar : node.NonEmptyItems()) {
        const std::string steps = bar.Text();
        // The length must match exactly, as the sequencer indexes each bar by the step within it.
        if (static_cast<int>(steps.size()) != music.stepsPerBar()) {
            bar.Fail("expected " + std::to_string(music.stepsPerBar()) + " steps, got " +
                     std::to_string(steps.size()));
        }
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const char symbol = steps[i];
            if (symbols.find(symbol) == std::string_view::npos) {
                bar.Fail("step " + std::to_string(i + 1) + ": '" + std::string(1, symbol) +
                         "' is not one of " + std::string(symbols));
            }
            // In "1-.-" the fourth step is refused: the rest has ended the note. The first step of
            // the pattern cannot be a hold either.
            if (symbol == '-' && !sounding) bar.Fail("step " + std::to_string(i + 1) + ": '-' holds no note");
            // A hold leaves this true, because the check above has already refused one with
            // nothing to hold.
            sounding = symbol != '.';
        }
        track.pattern.push_back(steps);
    }
}

Track ReadTrack(const Node& node, const Music& music) {
    node.ExpectObject(Join(kVoiceKeys, {"pattern", "notes", "pitch", "octave", "pan"}));
    Track track;
    track.voice = ReadVoice(node);
    if (node.Has("pitch")) {
        // A pitch makes the track Fixed, so a note source beside it would contradict it and is
        // refused, not ignored.
        if (node.Has("notes")) node.Field("notes").Fail("a track with its own pitch plays no notes");
        track.notes = NoteSource::Fixed;
        track.pitch = ReadSweep(node.Field("pitch"), 1.0, 20000.0);
    } else if (node.Has("notes")) {
        track.notes = node.Field("notes").Choice<NoteSource>(
            {{"chord", NoteSource::Chord}, {"scale", NoteSource::Scale}});
    }
    // Accepted on a Fixed track too, where it has no effect on the pitch.
    track.octave = node.Integer("octave", track.octave, -4, 4);
    track.pan = node.Number("pan", track.pan, -1.0, 1.0);
    // Comes after the note source is settled, which narrows the symbols to rests, holds and hits
    // for a Fixed track.
    ReadPattern(node.Field("pattern"), music, track);
    return track;
}

Music ReadMusic(const Node& root) {
    root.ExpectObject({"kind", "tempo", "beats_per_bar", "steps_per_beat", "bars", "loop", "tail", "gain",
                       "root", "scale", "chords", "seed", "tracks"});
    Music music;
    music.tempo = root.Field("tempo").Number(20.0, 300.0);
    // These two must be read before the tracks, whose patterns are measured against their product:
    // 4 beats of 4 steps ask for 16 symbols a bar.
    music.beatsPerBar = root.Integer("beats_per_bar", music.beatsPerBar, 1, 16);
    music.stepsPerBeat = root.Integer("steps_per_beat", music.stepsPerBeat, 1, 8);
    music.bars = root.Field("bars").Integer(1, 64);
    music.loop = root.Flag("loop", music.loop);
    music.tail = root.Number("tail", music.tail, 0.0, 10.0);
    music.gain = root.Number("gain", music.gain, 0.0, 4.0);
    music.root = root.Integer("root", music.root, 12, 108);
    if (root.Has("scale")) music.scale = ReadSemitones(root.Field("scale"));
    // Removes the default chord, which would otherwise stay in front of the ones from the file.
    // The scale needs no such step, as it is assigned whole.
    music.chords.clear();
    for (const Node& chord : root.Field("chords").NonEmptyItems())
        music.chords.push_back(ReadSemitones(chord));
    music.seed = root.Seed("seed");
    for (const Node& track : root.Field("tracks").NonEmptyItems())
        music.tracks.push_back(ReadTrack(track, music));
    return music;
}

}  // namespace

// The file name serves only the messages. The document lives until this returns, which is as long
// as the nodes need it.
Sound ParseSound(std::string_view text, const std::string& file) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& error) {
        throw SoundFileError(file + ": not valid JSON: " + error.what());
    }
    const Node root(doc, "", file);
    // Checked before asking for the kind, or a list at the top would be reported as a missing
    // field.
    if (!doc.is_object()) root.Fail("expected an object");
    const std::string kind = root.Field("kind").Text();
    if (kind == "effect") return ReadEffect(root);
    if (kind == "music") return ReadMusic(root);
    root.Field("kind").Fail("expected effect or music, got \"" + kind + "\"");
}

Sound ReadSoundFile(const std::filesystem::path& path) {
    // Binary mode passes the bytes on unchanged. An empty file opens well and is then refused as
    // invalid JSON.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SoundFileError(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSound(text.str(), path.string());
}

}  // namespace tools::sfxgen
