#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// The bar's back button, hidden on the stage from which going back is refused.
class BackButton : public engine::Behaviour {
protected:
    void Start() override;
};

}  // namespace game
