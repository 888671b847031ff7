#pragma once

#include <string>
#include <string_view>

#include "game/editor/stage_file.hpp"

namespace game {

class CodeReader;
class CodeWriter;

// A stage as one line of text that outlives any server: its layout, budget, title, hint and
// solution. A published stage's code also carries its ID, so whoever opens it plays it rather than
// edits it. The editor's check results and a draft's record on the server stay at home.
inline constexpr char kStageCodeKind = 'S';
inline constexpr int kStageCodeVersion = 1;

std::string MakeStageCode(const StageFile& stage, bool published = false);

struct StageCodeRead {
    bool ok = false;
    StageFile stage;
    bool published = false;
    // Why the code was refused, for the player; empty when ok.
    std::string error;
};

// Refuses a damaged code, a newer version's, and one whose stage the stage file reader would not
// take whole (an unknown shape, a scale out of range, a ball missing); each refusal is logged.
StageCodeRead ReadStageCode(std::string_view code);

// The stage's part of a code, shared with the replay codes that carry a player's stage.
void WriteStageBytes(CodeWriter& out, const StageFile& stage, bool published);
// False when the bytes are not a whole stage; name is what the reader's messages call it.
bool ReadStageBytes(CodeReader& in, const std::string& name, StageCodeRead& read);
// Cuts as stage solutions and replays both carry them.
void WriteCuts(CodeWriter& out, const std::vector<StageSolutionCut>& cuts);
bool ReadCuts(CodeReader& in, std::vector<StageSolutionCut>& cuts);

}  // namespace game
