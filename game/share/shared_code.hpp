#pragma once

#include <string>

namespace game {

struct StageFile;
struct Replay;

// What a pasted or given code opens, made ready before its scene loads.
struct CodeOpening {
    // The text is a stage or replay code at all (a refused one too).
    bool isCode = false;
    // The scene that plays or edits it; empty when the code was refused.
    std::string scene;
    // Why it was refused, for the player.
    std::string error;
};

// A stage code opens in the editor (a published stage for play); a replay code plays its stage
// with its cuts. Text that is neither is left alone, so a search field can go on searching.
CodeOpening PrepareSharedCode(const std::string& text);

// For a search field or a paste: if the text is a stage or replay code, opens it (or says why it
// cannot) and answers true; otherwise false and nothing happens.
bool OpenSharedCode(const std::string& text);

// The scene a replay of a stage that is no built-in one plays in.
inline constexpr const char* kReplaySceneName = "Replay";

// Puts the replay parts into a stage scene being built: the recorder of its clears, and the
// player of a replay waiting for this scene. name is the scene's own.
void AttachReplayParts(const std::string& name, const StageFile& stage);
// The stage a replay of kReplaySceneName carries.
const StageFile& ReplayStage();

// The stage the editor holds (its layout as last played, title, budget, and its cuts when that
// play cleared it) as a stage code, on the clipboard and in the log.
void CopyCurrentStageCode();

// The clear panel's "copy replay": the clear just made as a code, on the clipboard and in the log.
void CopyReplayOfClear();

}  // namespace game
