#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/vector.hpp"

namespace game {

// A button that breathes, to draw the eye: it shrinks a little, swells a little, and again, for as
// long as it lives.
class UnlockButtonAnim : public engine::Behaviour {
public:
    engine::Vector3 targetMaxSize{1.1f, 1.1f, 1.0f};
    engine::Vector3 targetMinSize{0.98f, 0.98f, 1.0f};

    static constexpr float kShrinkSeconds = 0.6f;
    static constexpr float kSwellSeconds = 0.8f;

protected:
    void Start() override;
};

}  // namespace game
