#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/per_runtime.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"

namespace engine {
class Camera;
class CanvasScaler;
}  // namespace engine

namespace game {

// Keeps the camera on its object at the ratio a scene was made for. On tall screens its view is
// letterboxed to `aspect` over one shared camera that paints the bars, and the canvas scalers in
// `CS` lean from matching the height towards matching the width, by `d`, so a layout made for a
// narrower screen is not cut at the sides. Checks every frame, so a resized window refits.
class AspectCamera : public engine::Behaviour {
public:
    // Width to height.
    engine::Vector2 aspect{4.0f, 3.0f};
    // Painted outside the letterbox.
    engine::Color backgroundColor = engine::Color::black();
    // aspect.x / aspect.y, from Start on.
    float aspectRate = 0.0f;
    // The width-or-height match last given to the scalers in CS.
    float matchWidthOrHeight = 1.0f;
    std::vector<engine::Ref<engine::CanvasScaler>> CS;
    // How strongly tall screens lean the scalers towards the width.
    float d = 0.0f;
    engine::Ref<engine::Camera> _camera;

    // The camera that clears the whole screen to the bar colour; at most one lives, and it goes
    // with the scene it was made in.
    static inline engine::PerRuntimeRef<engine::Camera> _backgroundCamera;

    void setMatchWidthOrHeight();
    void CreateBackgroundCamera();
    void UpdateScreenRate();

    void Describe(nlohmann::json& fields) const override;

protected:
    void Start() override;
    void Update() override;

private:
    bool HasRatio() const { return aspect.x > 0.0f && aspect.y > 0.0f; }
};

}  // namespace game
