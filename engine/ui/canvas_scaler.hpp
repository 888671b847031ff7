#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// Scales the canvas on its object with the screen, so a layout made for the reference
// resolution keeps its proportions. The match weighs width against height: 0 keeps the
// reference width across the screen, 1 the reference height, values between interpolate the
// two scales geometrically (so 0.5 splits a factor of four into two factors of two).
class CanvasScaler : public Behaviour {
public:
    Vector2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void setMatchWidthOrHeight(float match) { matchWidthOrHeight_ = match; }

    // Screen pixels per UI unit for a canvas covering screenSize pixels.
    float ScaleFactorFor(Vector2 screenSize) const;

    void Describe(nlohmann::json& fields) const override;

private:
    Vector2 referenceResolution_{720.0f, 1280.0f};
    float matchWidthOrHeight_ = 0.0f;
};

}  // namespace engine
