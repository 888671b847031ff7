#pragma once

#include <functional>
#include <utility>

#include "engine/core/behaviour.hpp"

namespace game {

// For tests: runs an action once, in the Update of the frame after it was given, as a pressed
// button would.
class NextFramePress : public engine::Behaviour {
public:
    std::function<void()> action;

protected:
    void Update() override {
        if (action) std::exchange(action, {})();
    }
};

}  // namespace game
