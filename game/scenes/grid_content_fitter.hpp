#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// Keeps its object as wide as the row of active cells its GridLayoutGroup lays out, so a scroll
// view or a centred row sees only what is shown.
class GridContentFitter : public engine::Behaviour {
public:
    // Brings the width up to date at once; it also follows on every frame.
    void Fit();

protected:
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }
};

}  // namespace game
