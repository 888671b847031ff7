/*
 * Writes the opened stage to its draft file and later marks that file as published, taking the
 * path and the recorded solution from the one EditorSession each runtime holds.
 */
#include "game/editor/editor_session.hpp"

#include <filesystem>

#include "engine/core/runtime.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/online/user_stage_manager.hpp"

namespace game {

EditorSession& Session() {
    return engine::RuntimeLocal<EditorSession>();
}

void SaveDraftOf(const UserStageManager& stage, const nlohmann::json& layout) {
    const EditorSession& session = Session();
    if (session.draftPath.empty() || stage.CurrentIsReleased) return;
    StageFile file;
    file.name = session.draftPath;
    file.title = stage.CurrentStageTitle == "No Title" ? std::string() : stage.CurrentStageTitle;
    file.objectId = stage.CurrentStageID;
    file.possibleCut = stage.CurrentPossibleCut;
    file.objects = ReadLayout(layout).records;
    // The whole layout is compared, so moving one object after the clear leaves the solution out,
    // and moving it back exactly brings it in again.
    if (session.cleared && session.clearedLayout == layout) file.solution = session.solution;
    SaveStageFile(session.draftPath, file);
}

void MarkDraftPublished(const std::string& objectId) {
    const EditorSession& session = Session();
    if (session.draftPath.empty() || !std::filesystem::exists(session.draftPath)) return;
    // Starts from the file as saved, so its layout and solution stay and only the ID and the
    // published flag change.
    StageFile file = ReadStageFile(session.draftPath);
    file.objectId = objectId;
    file.published = true;
    SaveStageFile(session.draftPath, file);
}

void OpenInEditor(const std::string& path) {
    Session().openFile = path;
}

std::string DefaultDraftPath() {
    const std::filesystem::path folder = engine::PlayerPrefs::folder();
    if (folder.empty()) return {};
    return (folder / "drafts" / "draft.json").string();
}

}  // namespace game
