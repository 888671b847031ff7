#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class ParticleBurst;
}

namespace game {

// One star slot of the clear panel: an earned star sparkles, the others only tick.
class StarSound : public engine::Behaviour {
public:
    // The star is earned.
    bool IsPromotion = false;
    engine::Ref<engine::ParticleBurst> pars;

    void Play();
};

}  // namespace game
