#include "game/editor/editor_session.hpp"

#include "engine/core/runtime.hpp"
#include "engine/prefs/player_prefs.hpp"

namespace game {

EditorSession& Session() {
    return engine::RuntimeLocal<EditorSession>();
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
