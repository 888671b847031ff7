#pragma once

#include <string>

#include "game/shell/singleton_behaviour.hpp"

namespace game {

// Moves between scenes by name through the wipe of SceneTransition.
class SceneTransitionManager : public SingletonBehaviour<SceneTransitionManager> {
public:
    // True when the move was taken up; false for an unknown scene or while another one runs.
    bool SceneLoad(const std::string& n);
    bool SceneReload();
    bool SceneLoadInUpsideDown();
};

}  // namespace game
