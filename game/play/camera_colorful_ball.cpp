#include "game/play/camera_colorful_ball.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/progress/level_lock_checker.hpp"

namespace game {
namespace {

constexpr float kTallScreen = 1.8f;
constexpr float kTallOrthographicSize = 43.0f;

}  // namespace

void CameraColorfulBall::Start() {
    const Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
    if (manager && !manager->inEditor && LevelLockChecker::IsUpsideDown()) transform().Rotate(180);

    const float aspect =
        static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
    if (aspect <= kTallScreen) return;
    // The editor fits its camera with a 9:16 aspect helper that the game does not have yet, so
    // there the camera keeps its size.
    if (engine::SceneManager::GetActiveScene().name() == "Editor") return;
    if (auto* camera = gameObject().GetComponent<engine::Camera>())
        camera->setOrthographicSize(kTallOrthographicSize);
}

}  // namespace game
