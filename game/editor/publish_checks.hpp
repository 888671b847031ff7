#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/editor/scene_play.hpp"
#include "game/editor/stage_file.hpp"

namespace engine {
class GameObject;
}

namespace game {

struct EditorSession;

// How a stage file becomes a scene of a fresh runtime: the scene list gives it, since the
// editor cannot build whole stage scenes itself.
using StageSetupMaker = std::function<SceneSetup(const StageFile& file, const std::string& sceneName)>;
void SetStageSetupMaker(StageSetupMaker maker);
const StageSetupMaker& GetStageSetupMaker();

// Frames the stage is left alone to show it does not clear by itself, and frames it gets after
// the last recorded cut: the same as the stage validator gives the built-in stages.
inline constexpr int kNoCutFrames = 20 * 60;
inline constexpr int kSettleFrames = 30 * 60;

// The stage played headless in a runtime of its own, or an outcome with an error when there is
// no way to build it.
PlayOutcome PlayStageFile(const StageFile& file, const std::vector<StageSolutionCut>& solution,
                          int frameLimit);

// The checks a stage passes before it may be published, in order: cleared in test play within
// its budget, the recorded cuts clear it again when replayed, it does not clear with no cut, the
// balls start apart, nothing lies outside the view or below its bottom edge, no shape is a
// sliver the physics cannot hold. placed are the stage's objects in layout order; each failure
// names the object.
std::vector<StageCheckLine> RunPublishChecks(const StageFile& file,
                                             const std::vector<engine::GameObject*>& placed,
                                             const EditorSession& session);

bool AllPassed(const std::vector<StageCheckLine>& checks);

}  // namespace game
