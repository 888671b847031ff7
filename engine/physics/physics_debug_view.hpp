#pragma once

#include "engine/core/behaviour.hpp"

namespace engine {

// Draws, over everything else, each collider's outline as given, the convex fixtures built
// from it and every joint: what the physics world sees, next to what is drawn.
class PhysicsDebugView : public Behaviour {
public:
    bool DrawsOverlay() const override { return true; }
    // Above canvases and fades, so nothing hides it.
    int OverlayOrder() const override { return 100000; }
    void OnDrawOverlay(RenderContext& context) override;
};

// Adds one view on an object that survives scene loads; calling it again adds no second one.
void EnablePhysicsDebugDraw();

}  // namespace engine
