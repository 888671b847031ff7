#pragma once

namespace engine {
class Runtime;
}

namespace game {

// The scenes "Editor" and "Cleared_Editor", the resource that makes the user-stage manager, the
// back key in both scenes, and how the editor's checks build a stage of their own.
void RegisterEditorScenes(engine::Runtime& runtime);

}  // namespace game
