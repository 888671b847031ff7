#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// Starts a visit of the stage browser: the browser's music, then the manager sets the screen up.
class UserStageScript : public engine::Behaviour {
protected:
    void Start() override;
};

}  // namespace game
