#pragma once

#include "engine/core/per_runtime.hpp"

namespace game {

// The game's pace. The time scale and the physics step both grow with SpeedScale, so a faster
// game takes longer steps rather than more of them.
struct GameSpeed {
    static inline engine::PerRuntime<int> SpeedScale{1};

    // Normal speed: time scale SpeedScale, physics step SpeedScale × 0.02 s.
    static void SetNormalSpeed();
    // Aiming slows the scene to half speed; the physics step is left as it is.
    static void SetAimingSpeed();
};

}  // namespace game
