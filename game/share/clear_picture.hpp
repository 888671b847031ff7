#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// On the clear panel: the moment it shows, the screen is captured into the share picture and
// handed to the screenshot card, so a share of this clear carries this clear's picture.
class ClearPicture : public engine::Behaviour {
protected:
    void Start() override;
};

}  // namespace game
