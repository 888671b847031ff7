/*
 * Keeps a list of the living cameras and maps points between world, screen and viewport space. A
 * camera joins the registry when constructed and leaves it when destroyed, and main and allCameras
 * search that list. The conversions rest on pixelRect: WorldToScreenMatrix is built from it,
 * ScreenToWorldPoint inverts that matrix, and the world-viewport pair goes by way of screen
 * points. These results are worked out afresh on each call, so a changed transform, viewport or
 * screen size shows at once.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/screen.hpp"

namespace engine {
namespace {

struct Cameras {
    std::vector<Camera*> all;
};

std::vector<Camera*>& Registry() {
    return RuntimeLocal<Cameras>().all;
}

}  // namespace

Camera::Camera() {
    Registry().push_back(this);
}

Camera::~Camera() {
    // Erasing keeps the others in creation order, which main and allCameras depend on.
    std::erase(Registry(), this);
}

Camera* Camera::main() {
    Camera* first = nullptr;
    // A tagged camera wins even if an untagged one was created earlier; depth plays no part. The
    // result is null when no camera is active and enabled.
    for (Camera* camera : Registry()) {
        if (!camera->isActiveAndEnabled()) continue;
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    for (Camera* camera : Registry()) {
        if (camera->isActiveAndEnabled()) cameras.push_back(camera);
    }
    // A plain sort could swap cameras of equal depth. Created as A, B, C with depths 1, 0, 0, they
    // come out as B, C, A.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* l, const Camera* r) { return l->depth_ < r->depth_; });
    return cameras;
}

float Camera::aspect() const {
    if (aspect_ > 0.0f) return aspect_;
    Rect pixels = pixelRect();
    // A viewport without height gives 1, which avoids dividing by zero.
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

// Both edges are clamped, not the size: on a screen 800 wide, x 0.5 with width 1 runs from 400 to
// 800, so the result is 400 wide.
Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    // Viewports hanging off the screen are cut to it.
    float x0 = std::clamp(rect_.x, 0.0f, 1.0f) * w;
    float y0 = std::clamp(rect_.y, 0.0f, 1.0f) * h;
    float x1 = std::clamp(rect_.xMax(), 0.0f, 1.0f) * w;
    float y1 = std::clamp(rect_.yMax(), 0.0f, 1.0f) * h;
    // A negative width or height in rect_ would put the far edge before the near one; max turns
    // that into an empty rectangle.
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

int Camera::pixelWidth() const {
    // Viewport fractions seldom give whole pixels: a third of 800 is about 266.7 and rounds to
    // 267, where a cast alone would give 266.
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

Affine2 Camera::WorldToScreenMatrix() const {
    Rect pixels = pixelRect();
    Vector3 eye = transform().position();
    float radians = transform().rotation() * Mathf::Deg2Rad;
    float cs = std::cos(radians);
    float sn = std::sin(radians);
    // A size of zero would divide by zero below and a negative one would mirror the view, so both
    // become a tiny positive size.
    float size = orthographicSize_ > 0.0f ? orthographicSize_ : 1e-6f;
    // Pixels per world unit: a viewport 600 high with size 5 gives 60. At 800 wide with the aspect
    // left to follow, kx is also 60; an aspect set by hand stretches x alone.
    float ky = pixels.height / (2.0f * size);
    float kx = pixels.width / (2.0f * size * aspect());
    // Undo the camera's turn (rotate by -angle), then scale about the viewport's centre.
    Affine2 view{cs * kx, -sn * ky, sn * kx, cs * ky, 0, 0};
    // The map has no offset yet, so this only turns and scales the negated camera position. With
    // 60 pixels per unit, no turn and the camera at x 2, it gives -120; adding the centre 400
    // makes tx 280, and world x 2 lands on 120 + 280 = 400, the middle.
    Vector2 shifted = view.Apply({-eye.x, -eye.y});
    Vector2 centre = pixels.center();
    view.tx = shifted.x + centre.x;
    view.ty = shifted.y + centre.y;
    return view;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector2 s = WorldToScreenMatrix().Apply(world);
    return {s.x, s.y, world.z - transform().position().z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Affine2 m = WorldToScreenMatrix();
    float det = m.a * m.d - m.b * m.c;
    // The determinant equals kx times ky, so an empty viewport makes it zero and the map has no
    // inverse. The camera's own position is returned instead, with the depth still applied.
    if (std::fabs(det) < 1e-12f) {
        Vector3 eye = transform().position();
        return {eye.x, eye.y, eye.z + screen.z};
    }
    float px = screen.x - m.tx;
    float py = screen.y - m.ty;
    // Inverts the 2x2 part after the offset is taken off. The z is added back to the camera's,
    // mirroring the subtraction in WorldToScreenPoint.
    return {(m.d * px - m.c * py) / det, (-m.b * px + m.a * py) / det, transform().position().z + screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect pixels = pixelRect();
    // An empty viewport divides by 1, so the result stays finite.
    float w = pixels.width > 0.0f ? pixels.width : 1.0f;
    float h = pixels.height > 0.0f ? pixels.height : 1.0f;
    return {(screen.x - pixels.x) / w, (screen.y - pixels.y) / h, screen.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return ScreenToViewportPoint(WorldToScreenPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

void Camera::Describe(nlohmann::json& fields) const {
    fields["orthographicSize"] = orthographicSize_;
    fields["rect"] = {rect_.x, rect_.y, rect_.width, rect_.height};
    // Writes the aspect in effect, not the stored field, whose 0 would say nothing about the
    // actual view.
    fields["aspect"] = aspect();
    fields["depth"] = depth_;
    fields["backgroundColor"] = {backgroundColor_.r, backgroundColor_.g, backgroundColor_.b,
                                 backgroundColor_.a};
    fields["cullingMask"] = cullingMask_;
}

}  // namespace engine
