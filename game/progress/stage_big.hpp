#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// Tiles near the middle of the view are drawn large, those off to the side small.
class StageBig : public engine::Behaviour {
protected:
    void Update() override;
};

}  // namespace game
