#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/editor/edit_history.hpp"
#include "game/editor/stage_file.hpp"

namespace game {

// What the editor keeps about the opened stage between its scene and the cleared-editor scene,
// for the life of the runtime.
struct EditorSession {
    // Where the opened stage is kept after every edit; empty when it is kept nowhere.
    std::string draftPath;
    // A stage file to open instead of the draft the next time the editor opens (--open FILE).
    std::string openFile;
    // A stage to open in its place that came as text (a shared stage code); a published one opens
    // for play.
    std::optional<StageFile> openStage;
    bool openStagePublished = false;
    // The history belongs to this layout's stage; a stage opened from elsewhere starts a new one.
    bool historyValid = false;
    EditHistory history;

    // The last test play that cleared: the layout it started from, its cuts and its budget.
    bool cleared = false;
    nlohmann::json clearedLayout = nlohmann::json::array();
    std::vector<StageSolutionCut> solution;
    int cutsUsed = 0;
    int budget = 0;
};

EditorSession& Session();

class UserStageManager;

// Writes the opened stage, with this layout, to the draft; the solution goes with it when it was
// recorded on this very layout. Nothing for a published stage or without a draft path.
void SaveDraftOf(const UserStageManager& stage, const nlohmann::json& layout);

// The draft's stage went out published under this ID: the draft keeps it as the server has it.
void MarkDraftPublished(const std::string& objectId);

// The next time the editor opens it opens this stage file (a draft, a built-in stage) instead.
void OpenInEditor(const std::string& path);

// "drafts/draft.json" in the data folder; empty when the game keeps its data in memory only.
std::string DefaultDraftPath();

}  // namespace game
