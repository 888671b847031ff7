#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// The trigger along the bottom of the stage: a ball falling through it loses the stage.
class UnderEdge : public engine::Behaviour {
protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
