/*
 * Narrows the viewport of the camera on the same object to a wanted aspect ratio and centres it,
 * leaving bars on two sides. Awake fits once and LateUpdate fits again only when the screen size
 * changes, so code that alters the ratio later must call Fit itself.
 */
#include "game/shell/stable_aspect.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"

namespace game {

void StableAspect::Awake() {
    Fit();
}

void StableAspect::LateUpdate() {
    if (engine::Screen::width() != fittedWidth_ || engine::Screen::height() != fittedHeight_) Fit();
}

void StableAspect::Fit() {
    // Stored before the checks, so a bad ratio warns once per screen size and not every frame.
    fittedWidth_ = engine::Screen::width();
    fittedHeight_ = engine::Screen::height();
    auto* camera = gameObject().GetComponent<engine::Camera>();
    if (!camera) return;
    if (x_aspect <= 0.0f || y_aspect <= 0.0f || fittedWidth_ <= 0 || fittedHeight_ <= 0) {
        engine::Log::Warning("StableAspect on \"" + gameObject().name() + "\": " + std::to_string(x_aspect) +
                             ":" + std::to_string(y_aspect) +
                             " is not a ratio; the camera keeps the whole screen");
        // Undoes the bars an earlier fit may have left.
        camera->setRect({0.0f, 0.0f, 1.0f, 1.0f});
        return;
    }
    // The screen's ratio over the wanted one. 540 x 1080 against 9:16 gives 0.5 / 0.5625 = 0.8889;
    // below 1 the screen is too narrow, so height is cut and 0.0556 is left above and below.
    const float a =
        (static_cast<float>(fittedWidth_) / static_cast<float>(fittedHeight_)) / (x_aspect / y_aspect);
    if (a < 1.0f) {
        camera->setRect({0.0f, (1.0f - a) / 2.0f, 1.0f, a});
    } else {
        // 540 x 960 against 9:18 gives 1.125, so the width is 1 / 1.125 = 0.8889 with 0.0556 on
        // either side.
        camera->setRect({(1.0f - 1.0f / a) / 2.0f, 0.0f, 1.0f / a, 1.0f});
    }
}

}  // namespace game
