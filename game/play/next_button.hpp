#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// The stage's next-stage button: a skip without a price once every stage counts as unlocked.
class NextButton : public engine::Behaviour {
public:
    void NextPressed();

protected:
    // Hidden on the last stage.
    void Start() override;
};

}  // namespace game
