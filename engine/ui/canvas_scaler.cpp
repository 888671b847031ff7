/*
 * Blends the screen's width and height ratios to the reference resolution into one canvas scale,
 * and writes both settings out as JSON.
 */
#include "engine/ui/canvas_scaler.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/math/mathf.hpp"

namespace engine {

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
    // A zero or negative size has no finite logarithm, so the scale falls back to 1.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution_.x <= 0.0f ||
        referenceResolution_.y <= 0.0f) {
        return 1.0f;
    }
    float logWidth = std::log2(screenSize.x / referenceResolution_.x);
    float logHeight = std::log2(screenSize.y / referenceResolution_.y);
    return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight_));
}

void CanvasScaler::Describe(nlohmann::json& fields) const {
    fields["referenceResolution"] = {referenceResolution_.x, referenceResolution_.y};
    fields["matchWidthOrHeight"] = matchWidthOrHeight_;
}

}  // namespace engine
