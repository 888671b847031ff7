#include "game/shell/fit_to_screen.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "game/shell/aspect_camera.hpp"

namespace game {
namespace {

// How far the scalers lean on tall screens: 0.88 of the height on 9:18, about 0.21 on 9:19.5.
constexpr float kTallLean = 0.2f;

}  // namespace

AspectCamera& FitToScreen(engine::Camera& camera, const std::vector<engine::CanvasScaler*>& scalers,
                          engine::Color bars) {
    auto* fit = camera.gameObject().GetComponent<AspectCamera>();
    if (!fit) fit = camera.gameObject().AddComponent<AspectCamera>();
    fit->aspect = {9.0f, 16.0f};
    fit->d = kTallLean;
    fit->backgroundColor = bars;
    for (engine::CanvasScaler* scaler : scalers) {
        if (scaler) fit->CS.emplace_back(scaler);
    }
    return *fit;
}

}  // namespace game
