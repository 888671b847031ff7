/*
 * Turns a stage into a sealed line of text and back. MakeStageCode writes the fields as bytes and
 * seals them; ReadStageCode opens the seal, decodes the bytes and passes the result through the
 * stage file's own writer and parser, so a code cannot carry a stage that a file could not. The
 * bytes hold no field names, so the writing and reading functions must keep exactly the same order
 * and types. The writers check nothing; limits and rules are applied on reading.
 */
#include "game/share/stage_code.hpp"

#include "engine/core/log.hpp"
#include "game/share/code_bytes.hpp"
#include "game/share/code_seal.hpp"

namespace game {
namespace {

// The first three are bits of one stage byte, so a published stage with fading fragments gives 1 |
// 4 = 5. kHasScale belongs to the separate byte of each object and may share the value 1.
constexpr uint8_t kFadeFragments = 1;
constexpr uint8_t kFirstScene = 2;
constexpr uint8_t kPublished = 4;
constexpr uint8_t kHasScale = 1;
// Far past anything the editor or the built-in stages make; a bigger count is damage.
constexpr uint64_t kMostEntries = 4096;
constexpr size_t kLongestText = 1024;
// Two numbers within this limit can be added without overflowing an int, which ReadCuts relies on
// for press + held.
constexpr int kLargestNumber = 1000000;

void WritePoint(CodeWriter& out, engine::Vector2 point) {
    out.Float(point.x);
    out.Float(point.y);
}

std::optional<engine::Vector2> ReadPoint(CodeReader& in) {
    const std::optional<float> x = in.Float();
    const std::optional<float> y = in.Float();
    if (!x || !y) return std::nullopt;
    return engine::Vector2{*x, *y};
}

// The limit is checked before the caller resizes or loops, so a damaged count cannot ask for a
// huge allocation.
std::optional<size_t> Count(CodeReader& in) {
    const std::optional<uint64_t> count = in.Unsigned();
    if (!count || *count > kMostEntries) return std::nullopt;
    return static_cast<size_t>(*count);
}

bool ReadObject(CodeReader& in, ObjRecordValues& object) {
    const auto shape = in.Int(-kLargestNumber, kLargestNumber);
    const auto x = in.Float();
    const auto y = in.Float();
    const auto rotation = in.Float();
    const auto drawOrder = in.Int(-kLargestNumber, kLargestNumber);
    const auto speed = in.Float();
    const auto weight = in.Int(-kLargestNumber, kLargestNumber);
    const auto layer = in.Int(-kLargestNumber, kLargestNumber);
    const auto flags = in.Byte();
    // One check covers all the reads above; the optionals may be dereferenced only after it.
    if (in.failed()) return false;
    object = {*shape, *x, *y, *rotation, *drawOrder, *speed, *weight, *layer, std::nullopt};
    if (*flags & kHasScale) {
        const auto scaleX = in.Float();
        const auto scaleY = in.Float();
        if (in.failed()) return false;
        object.scale = std::array<float, 2>{*scaleX, *scaleY};
    }
    return true;
}

}  // namespace

void WriteStageBytes(CodeWriter& out, const StageFile& stage, bool published) {
    out.Byte(static_cast<uint8_t>((stage.fadeFragments ? kFadeFragments : 0) |
                                  (stage.isFirstScene ? kFirstScene : 0) | (published ? kPublished : 0)));
    out.Signed(stage.possibleCut);
    out.Text(stage.title);
    // A draft writes an empty text instead of leaving the ID out, so the fields after it stay in
    // place.
    out.Text(published ? stage.objectId : std::string());
    out.Unsigned(stage.objects.size());
    for (const ObjRecordValues& object : stage.objects) {
        out.Signed(object.shapeIndex);
        out.Float(object.x);
        out.Float(object.y);
        out.Float(object.rotation);
        out.Signed(object.drawOrder);
        out.Float(object.speed);
        out.Signed(object.weight);
        out.Signed(object.layerIndex);
        out.Byte(object.scale ? kHasScale : 0);
        if (object.scale) {
            out.Float((*object.scale)[0]);
            out.Float((*object.scale)[1]);
        }
    }
    out.Unsigned(stage.hint.size());
    for (const StageHintLine& line : stage.hint) {
        WritePoint(out, line.from);
        WritePoint(out, line.to);
    }
    WriteCuts(out, stage.solution);
}

void WriteCuts(CodeWriter& out, const std::vector<StageSolutionCut>& cuts) {
    out.Unsigned(cuts.size());
    for (const StageSolutionCut& cut : cuts) {
        out.Signed(cut.press);
        // The release is stored as the time held: press 40 and release 61 are written as 40 and
        // 21. The reader accepts no negative hold, so a release before its press is refused.
        out.Signed(cut.release - cut.press);
        WritePoint(out, cut.from);
        WritePoint(out, cut.to);
    }
}

// Appends to cuts and leaves those already read there on failure, so a caller must discard the
// vector when this returns false.
bool ReadCuts(CodeReader& in, std::vector<StageSolutionCut>& cuts) {
    const std::optional<size_t> count = Count(in);
    if (!count) return false;
    for (size_t i = 0; i < *count; ++i) {
        const auto press = in.Int(0, kLargestNumber);
        const auto held = in.Int(0, kLargestNumber);
        const auto from = ReadPoint(in);
        const auto to = ReadPoint(in);
        if (in.failed()) return false;
        cuts.push_back({*press, *press + *held, *from, *to});
    }
    return true;
}

// The answer tells only whether the bytes could be decoded; read.ok tells whether the stage is
// accepted. On false, read is untouched, because everything goes into decoded first. Bytes left
// over after the cuts are for the caller to check.
bool ReadStageBytes(CodeReader& in, const std::string& name, StageCodeRead& read) {
    StageFile decoded;
    const std::optional<uint8_t> flags = in.Byte();
    const std::optional<int> budget = in.Int(0, kLargestNumber);
    std::optional<std::string> title = in.Text(kLongestText);
    std::optional<std::string> id = in.Text(kLongestText);
    const std::optional<size_t> objects = Count(in);
    if (in.failed()) return false;
    decoded.fadeFragments = *flags & kFadeFragments;
    decoded.isFirstScene = *flags & kFirstScene;
    decoded.possibleCut = *budget;
    decoded.title = std::move(*title);
    decoded.objectId = std::move(*id);
    decoded.objects.resize(*objects);
    for (ObjRecordValues& object : decoded.objects) {
        if (!ReadObject(in, object)) return false;
    }
    const std::optional<size_t> hints = Count(in);
    if (!hints) return false;
    for (size_t i = 0; i < *hints; ++i) {
        const auto from = ReadPoint(in);
        const auto to = ReadPoint(in);
        if (!from || !to) return false;
        decoded.hint.push_back({*from, *to});
    }
    if (!ReadCuts(in, decoded.solution)) return false;
    // The stage file reader holds the rules a stage must keep; a code is held to the same ones,
    // with its messages naming the code.
    read.stage = ParseStageFile(WriteStageFile(decoded), name);
    read.published = (*flags & kPublished) && !read.stage.objectId.empty();
    if (read.stage.hadProblems) {
        read.error = "the stage in this code breaks the editor's rules (see the log)";
        // Still true: the bytes were whole, and false would make ReadStageCode replace this
        // message with the one for damage.
        return true;
    }
    read.ok = true;
    return true;
}

std::string MakeStageCode(const StageFile& stage, bool published) {
    CodeWriter out;
    WriteStageBytes(out, stage, published);
    return SealCode(kStageCodeKind, kStageCodeVersion, out.bytes());
}

StageCodeRead ReadStageCode(std::string_view code) {
    StageCodeRead read;
    const OpenedCode opened = OpenCode(code, kStageCodeKind, kStageCodeVersion);
    if (opened.fault == CodeFault::None) {
        CodeReader in(opened.payload);
        if (!ReadStageBytes(in, "stage code", read) || !in.atEnd()) {
            // With bytes left over, ReadStageBytes has already filled in the stage and perhaps set
            // ok, so the whole result is cleared before the error is set.
            read = {};
            read.error = DescribeFault(CodeFault::Damaged, "stage");
        }
    } else {
        read.error = DescribeFault(opened.fault, "stage");
    }
    if (!read.ok) engine::Log::Warning("stage code refused: " + read.error);
    return read;
}

}  // namespace game
