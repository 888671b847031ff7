#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// Stretches the sprite on its object over everything the main camera shows, with a little to
// spare so no seam shows at the screen's edges; or across the width only (isOnlyX), keeping its
// height and place. Fitted when created, and again whenever the screen or the camera's size
// changes (a resized window, a stage that enlarges its camera after the background exists).
class SpriteFillScreen : public engine::Behaviour {
public:
    bool isOnlyX = false;

    void Fit();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
    float fittedSize_ = 0.0f;
    bool warned_ = false;
};

}  // namespace game
