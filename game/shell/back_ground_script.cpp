/*
 * Paints the main camera's background once, when the component starts, in the colour set on it;
 * with no main camera it logs a warning naming its object and changes nothing.
 */
#include "game/shell/back_ground_script.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"

namespace game {

void BackGroundScript::Start() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Warning("BackGroundScript on " + gameObject().name() + ": no main camera to colour");
        return;
    }
    camera->setBackgroundColor(color);
}

}  // namespace game
