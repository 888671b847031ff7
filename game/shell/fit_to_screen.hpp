#pragma once

#include <vector>

#include "engine/math/color.hpp"

namespace engine {
class Camera;
class CanvasScaler;
}  // namespace engine

namespace game {

class AspectCamera;

// The fitting a scene laid out for the 9:16 design takes on the real screen, in one call when
// the scene is built: its camera keeps the 9:16 view, letterboxed in `bars` on taller screens,
// and the given canvas scalers lean from height towards width there so their sides stay on the
// screen. Returns the camera's AspectCamera.
AspectCamera& FitToScreen(engine::Camera& camera, const std::vector<engine::CanvasScaler*>& scalers = {},
                          engine::Color bars = engine::Color::black());

}  // namespace game
