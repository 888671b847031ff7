#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/color.hpp"

namespace game {

// Gives the main camera the scene's background colour.
class BackGroundScript : public engine::Behaviour {
public:
    engine::Color color = engine::Color::black();

protected:
    void Start() override;
};

}  // namespace game
