#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// The clear effect's camera: it follows the stage's view, upside-down pass and tall screens
// included, so the effect lands where the stage showed it.
class CameraColorfulBall : public engine::Behaviour {
protected:
    void Start() override;
};

}  // namespace game
