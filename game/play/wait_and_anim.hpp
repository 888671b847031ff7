#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"

namespace game {

// Reveals its object's first child after a wait in real time, so a paused or slowed game does not
// hold the reveal back.
class WaitAndAnim : public engine::Behaviour {
public:
    // Scene value, in seconds of real time.
    float waitTime = 0.0f;

protected:
    void Start() override;

private:
    engine::Routine Reveal();
};

}  // namespace game
