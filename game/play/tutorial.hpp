#pragma once

#include <optional>

#include "engine/core/behaviour.hpp"

namespace game {

// A tutorial hint that goes away once the player starts aiming.
class Tutorial : public engine::Behaviour {
public:
    // Hides the hint a second of game time later, if it is showing. Called on every held frame:
    // later calls change nothing, the first one's second decides.
    void HideHand();

protected:
    void Update() override;
    // A hint hidden by someone else forgets its wait, as a routine would end with it.
    void OnDisable() override { hideAt_.reset(); }

private:
    // A deadline rather than a routine: a routine that hides its own object would end itself
    // while it runs.
    std::optional<float> hideAt_;
};

}  // namespace game
