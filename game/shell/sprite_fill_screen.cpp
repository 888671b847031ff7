/*
 * Scales a sprite to cover the main camera's view, and unless only the width is wanted, centres it
 * on the camera. Awake makes the first fit, and LateUpdate repeats it when the screen or the
 * camera's size differs from the values stored by the last successful fit.
 */
#include "game/shell/sprite_fill_screen.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {
namespace {

// Added to the exact scale: the sprite overlaps the screen's edges a little.
constexpr float kSeamMargin = 0.1f;

}  // namespace

void SpriteFillScreen::Awake() {
    Fit();
}

void SpriteFillScreen::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // A fit that fails before storing its values leaves these at their old numbers, so a
    // background that has never been fitted tries again each frame once there is a camera.
    if (engine::Screen::width() == fittedWidth_ && engine::Screen::height() == fittedHeight_ &&
        camera->orthographicSize() == fittedSize_) {
        return;
    }
    Fit();
}

void SpriteFillScreen::Fit() {
    const engine::Camera* camera = engine::Camera::main();
    const auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    const engine::Sprite* sprite = renderer ? renderer->sprite().get() : nullptr;
    // A missing renderer or sprite becomes an empty rectangle, so one size check covers both and
    // also keeps the divisions below from dividing by zero.
    const engine::Rect bounds = sprite ? sprite->bounds() : engine::Rect{};
    if (!camera || bounds.width <= 0.0f || bounds.height <= 0.0f) {
        // Fit can fail on every frame, so the flag limits the warning to one per component.
        if (!warned_) {
            engine::Log::Warning("SpriteFillScreen on \"" + gameObject().name() +
                                 "\": " + (camera ? "no sprite to stretch" : "no main camera to fill") +
                                 "; it keeps its size");
        }
        warned_ = true;
        return;
    }
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const float o = camera->orthographicSize();
    fittedWidth_ = engine::Screen::width();
    fittedHeight_ = engine::Screen::height();
    fittedSize_ = o;

    engine::Transform& t = transform();
    engine::Vector3 scale = t.localScale();
    // The view is 2 * o units tall and that times w / h wide. With o = 35 on a 540 x 960 screen it
    // is 39.375 wide; a sprite of the same width gets 1 + 0.1 = 1.1.
    scale.x = (2.0f * o / h * w) / bounds.width + kSeamMargin;
    if (isOnlyX) {
        t.setLocalScale(scale);
        return;
    }
    scale.y = 2.0f * o / bounds.height + kSeamMargin;
    t.setLocalScale(scale);
    // Only x and y follow the camera; z is set to 0, whatever depth the object had.
    const engine::Vector3 eye = camera->transform().position();
    t.setPosition({eye.x, eye.y, 0.0f});
}

}  // namespace game
