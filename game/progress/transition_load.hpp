#pragma once

#include <string>

namespace game {

// Goes to the named scene through the wipe of the scene's SceneTransitionManager, or at once in
// a scene built without one. False when the load was refused (an unknown scene, or a wipe that
// is already running).
bool LoadThroughTransition(const std::string& scene);

}  // namespace game
