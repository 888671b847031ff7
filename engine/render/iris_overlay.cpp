/*
 * Converts a centre and radius given as fractions into pixels for the context to draw, and reports
 * both fractions as fields.
 */
#include "engine/render/iris_overlay.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/render/render_context.hpp"

namespace engine {

void IrisOverlay::OnDrawOverlay(RenderContext& context) {
    float w = static_cast<float>(context.screenWidth());
    float h = static_cast<float>(context.screenHeight());
    Vector2 centre(centre_.x * w, centre_.y * h);
    // For a centred hole on a 600 x 800 screen the reach is 500, so radius 0.5 gives 250 pixels.
    float reach = 0.0f;
    for (Vector2 corner : {Vector2(0, 0), Vector2(w, 0), Vector2(w, h), Vector2(0, h)}) {
        reach = std::max(reach, Vector2::Distance(corner, centre));
    }
    context.DrawIris(centre, radius_ * reach, color_);
}

void IrisOverlay::Describe(nlohmann::json& fields) const {
    fields["radius"] = radius_;
    fields["centre"] = {centre_.x, centre_.y};
}

}  // namespace engine
