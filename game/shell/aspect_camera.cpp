#include "game/shell/aspect_camera.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "game/shell/screen_shape.hpp"

namespace game {
namespace {

// The viewport's pixel ratio comes out of float arithmetic; closer than this counts as fitted,
// so a fitted camera is left alone instead of being refitted every frame.
constexpr float kAspectTolerance = 1e-4f;

// On a 9:18 screen the scalers match the height at 0.88; every 0.1 of height ratio beyond that
// takes 2d off (and every 0.1 short of it adds 2d).
constexpr float kTallMatchAt2 = 0.88f;
constexpr float kMatchPerRatio = -20.0f;

}  // namespace

void AspectCamera::Start() {
    setMatchWidthOrHeight();
    if (!HasRatio()) {
        engine::Log::Warning("AspectCamera on \"" + gameObject().name() + "\": aspect " +
                             std::to_string(aspect.x) + ":" + std::to_string(aspect.y) +
                             " is not a ratio; the camera keeps the whole screen");
    }
    aspectRate = HasRatio() ? aspect.x / aspect.y : 0.0f;
    _camera = gameObject().GetComponent<engine::Camera>();
    if (!_camera) engine::Log::Warning("AspectCamera on \"" + gameObject().name() + "\" has no camera");
    CreateBackgroundCamera();
    UpdateScreenRate();
}

void AspectCamera::Update() {
    if (!_camera || !HasRatio()) return;
    if (std::fabs(_camera->aspect() - aspectRate) <= kAspectTolerance) return;
    UpdateScreenRate();
    _camera->ResetAspect();
    setMatchWidthOrHeight();
}

void AspectCamera::setMatchWidthOrHeight() {
    const float r = ScreenRatio();
    matchWidthOrHeight = r > kTallScreenRatio ? (r - 2.0f) * d * kMatchPerRatio + kTallMatchAt2 : 1.0f;
    for (const engine::Ref<engine::CanvasScaler>& scaler : CS) {
        if (scaler) scaler->setMatchWidthOrHeight(matchWidthOrHeight);
    }
}

void AspectCamera::CreateBackgroundCamera() {
    if (_backgroundCamera) return;
    engine::GameObject* object = engine::GameObject::Create("Background Color Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    // Under every other camera, drawing nothing but its colour.
    camera->setDepth(-99.0f);
    camera->setCullingMask(0);
    camera->setClearFlags(engine::CameraClearFlags::SolidColor);
    camera->setBackgroundColor(backgroundColor);
    _backgroundCamera = camera;
}

void AspectCamera::UpdateScreenRate() {
    if (!_camera) return;
    if (matchWidthOrHeight == 1.0f || !HasRatio()) {
        _camera->setRect({0.0f, 0.0f, 1.0f, 1.0f});
        return;
    }
    const float t = aspect.y / aspect.x;
    const float r = ScreenRatio();
    if (t > r) {
        // Wider than the target: bars left and right.
        _camera->setRect({(1.0f - r / t) / 2.0f, 0.0f, r / t, 1.0f});
    } else {
        _camera->setRect({0.0f, (1.0f - t / r) / 2.0f, 1.0f, t / r});
    }
}

void AspectCamera::Describe(nlohmann::json& fields) const {
    fields["aspect"] = {aspect.x, aspect.y};
    fields["aspectRate"] = aspectRate;
    fields["matchWidthOrHeight"] = matchWidthOrHeight;
    fields["d"] = d;
}

}  // namespace game
