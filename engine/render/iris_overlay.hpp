#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// Covers the screen but for a round hole: radius 0 covers everything, 1 makes the hole reach the
// screen corner farthest from its centre, so the scene is fully open.
class IrisOverlay : public Behaviour {
public:
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }
    // In screen fractions, (0.5, 0.5) being the middle.
    Vector2 centre() const { return centre_; }
    void setCentre(Vector2 centre) { centre_ = centre; }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    void setOverlayOrder(int order) { order_ = order; }

    bool DrawsOverlay() const override { return true; }
    int OverlayOrder() const override { return order_; }
    void OnDrawOverlay(RenderContext& context) override;
    void Describe(nlohmann::json& fields) const override;

private:
    float radius_ = 0.0f;
    Vector2 centre_{0.5f, 0.5f};
    Color color_ = Color::black();
    int order_ = 1000;
};

}  // namespace engine
