/*
 * Packs a replay into a sealed line of text and reads it back. The payload holds, in order, a byte
 * for where the stage comes from, the stage itself or its name and fingerprint, the upside-down
 * flag, the cuts and the world hash. Writer and reader must keep to the same order, since nothing
 * in the bytes marks the fields.
 */
#include "game/share/replay_code.hpp"

#include <zlib.h>

#include "engine/core/log.hpp"
#include "game/share/code_bytes.hpp"
#include "game/share/code_seal.hpp"
#include "game/share/stage_code.hpp"

namespace game {
namespace {

constexpr uint8_t kBuiltIn = 0;
constexpr uint8_t kCarried = 1;
constexpr size_t kLongestName = 64;

}  // namespace

// Works on a copy with the name, title, object id and checks emptied, so changing those leaves the
// fingerprint as it was; a change to anything else the stage file writer puts out alters it.
uint32_t StageFingerprint(const StageFile& stage) {
    StageFile played = stage;
    played.name.clear();
    played.title.clear();
    played.objectId.clear();
    played.checks.clear();
    const std::string text = WriteStageFile(played);
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()),
                                       static_cast<uInt>(text.size())));
}

std::string MakeReplayCode(const Replay& replay) {
    CodeWriter out;
    if (replay.stageName.empty()) {
        out.Byte(kCarried);
        WriteStageBytes(out, replay.stage, !replay.stage.objectId.empty());
    } else {
        out.Byte(kBuiltIn);
        out.Text(replay.stageName);
        out.Unsigned(replay.stageFingerprint);
    }
    out.Byte(replay.upsideDown ? 1 : 0);
    WriteCuts(out, replay.cuts);
    out.Unsigned(replay.worldHash);
    return SealCode(kReplayCodeKind, kReplayCodeVersion, out.bytes());
}

ReplayCodeRead ReadReplayCode(std::string_view code) {
    ReplayCodeRead read;
    const OpenedCode opened = OpenCode(code, kReplayCodeKind, kReplayCodeVersion);
    if (opened.fault != CodeFault::None) {
        read.error = DescribeFault(opened.fault, "replay");
        engine::Log::Warning("replay code refused: " + read.error);
        return read;
    }
    CodeReader in(opened.payload);
    Replay& replay = read.replay;
    bool whole = false;
    const std::optional<uint8_t> source = in.Byte();
    if (source == kBuiltIn) {
        std::optional<std::string> name = in.Text(kLongestName);
        const std::optional<uint64_t> fingerprint = in.Unsigned();
        // The fingerprint is read as 64 bits, so its range is checked before it is narrowed. A
        // source byte other than the two known ones leaves whole false.
        whole = name && !name->empty() && fingerprint && *fingerprint <= UINT32_MAX;
        if (whole) {
            replay.stageName = std::move(*name);
            replay.stageFingerprint = static_cast<uint32_t>(*fingerprint);
        }
    } else if (source == kCarried) {
        StageCodeRead stage;
        whole = ReadStageBytes(in, "replay code", stage);
        // The bytes were in order but the stage was not accepted, so the stage's own error is
        // passed on instead of "damaged".
        if (whole && !stage.ok) {
            read.error = stage.error;
            engine::Log::Warning("replay code refused: " + read.error);
            return read;
        }
        replay.stage = std::move(stage.stage);
    }
    const std::optional<uint8_t> pass = in.Byte();
    whole = whole && pass && *pass <= 1 && ReadCuts(in, replay.cuts);
    const std::optional<uint64_t> hash = in.Unsigned();
    // Bytes left over after the hash refuse the code too. The result is then reset, so no
    // half-read stage or cuts reach the caller.
    if (!whole || !hash || !in.atEnd()) {
        read = {};
        read.error = DescribeFault(CodeFault::Damaged, "replay");
        engine::Log::Warning("replay code refused: " + read.error);
        return read;
    }
    replay.upsideDown = *pass == 1;
    replay.worldHash = *hash;
    read.ok = true;
    return read;
}

}  // namespace game
