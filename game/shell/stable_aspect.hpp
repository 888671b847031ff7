#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// Letterboxes the camera on its object to x_aspect:y_aspect, with bars above and below on
// narrower screens and beside it on wider ones. Fitted when created, and again if the window
// is resized.
class StableAspect : public engine::Behaviour {
public:
    float x_aspect = 9.0f;
    float y_aspect = 16.0f;

    void Fit();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
};

}  // namespace game
