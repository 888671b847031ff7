/*
 * Matches a camera to the stage's view once, at its start. The half turn for the upside-down pass
 * comes first and applies on any screen; only a tall screen goes on to the second step, a
 * letterbox in the editor scene or a larger view elsewhere.
 */
#include "game/play/camera_colorful_ball.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/render/camera.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/shell/aspect_camera.hpp"
#include "game/shell/screen_shape.hpp"

namespace game {
namespace {

// Equal to the tall size in Cleaver2DDemoManager; if the two differ, the effect and the stage are
// drawn at different scales.
constexpr float kTallOrthographicSize = 43.0f;

}  // namespace

void CameraColorfulBall::Start() {
    const Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
    if (manager && !manager->inEditor && LevelLockChecker::IsUpsideDown()) transform().Rotate(180);

    if (!IsTallScreen()) return;
    // The editor's layout is drawn for 9:16, so there the clear is letterboxed instead of widened.
    if (engine::SceneManager::GetActiveScene().name() == "Editor") {
        auto* fit = gameObject().AddComponent<AspectCamera>();
        fit->aspect = {9.0f, 16.0f};
        fit->d = 0.2f;
        return;
    }
    if (auto* camera = gameObject().GetComponent<engine::Camera>())
        camera->setOrthographicSize(kTallOrthographicSize);
}

}  // namespace game
