#include "game/editor/scene_play.hpp"

#include <cmath>
#include <optional>

#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/world_hash.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "game/editor/pointer_script.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/save/player_data.hpp"
#include "game/save/pref_keys.hpp"

namespace game {
namespace {

void QueuePointerStep(const PointerStep& step, Pass pass) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Input::QueuePointer(step.type, PlayerTouchFor(*camera, step.world, pass));
}

// The stage play manager turns its camera as the scene wakes; a turned pass that met an unturned
// camera would only replay the normal one.
bool CameraTurned() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const float turn = std::fmod(std::fabs(camera->transform().rotation()), 360.0f);
    return std::fabs(turn - 180.0f) < 0.01f;
}

}  // namespace

engine::Vector2 PlayerTouchFor(const engine::Camera& camera, engine::Vector2 world, Pass pass) {
    if (pass == Pass::Normal) {
        // The camera's own mapping, so that the normal replay and its world hash stay as they were.
        const engine::Vector3 screen = camera.WorldToScreenPoint({world.x, world.y, 0.0f});
        return {screen.x, screen.y};
    }
    const engine::Rect pixels = camera.pixelRect();
    const engine::Vector3 eye = camera.transform().position();
    const float size = camera.orthographicSize();
    const float ky = pixels.height / (2.0f * size);
    const float kx = pixels.width / (2.0f * size * camera.aspect());
    const engine::Vector2 fromMiddle{(world.x - eye.x) * kx, (world.y - eye.y) * ky};
    const engine::Vector2 middle = pixels.center();
    return middle - fromMiddle;
}

PlayOutcome PlayScene(const SceneSetup& setup, const std::string& scene,
                      const std::vector<StageSolutionCut>& solution, int frameLimit, Pass pass) {
    PlayOutcome outcome;
    // A runtime of its own: its preferences store starts empty and stays in memory, so saved
    // progress of an earlier play (an upside-down pass, a bought hint) cannot leak in.
    engine::Runtime runtime;
    setup(runtime);
    const bool upsideDown = pass == Pass::UpsideDown;
    if (upsideDown) game::WritePref(game::pref_keys::kUpsideDown, 1);
    if (!runtime.LoadScene(scene)) {
        outcome.error = "scene \"" + scene + "\" could not be loaded";
        return outcome;
    }
    // Taken on the first frame, before any gesture can have cut.
    std::optional<int> budget;
    while (engine::Time::frameCount() < frameLimit) {
        if (auto step = PointerStepAt(solution, engine::Time::frameCount() + 1))
            QueuePointerStep(*step, pass);
        runtime.Frame(kFrameDelta);
        if (upsideDown && engine::Time::frameCount() == 1 && !CameraTurned()) {
            outcome.error = "the stage's camera is not turned in the upside-down pass";
            break;
        }
        const Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
        if (!manager) {
            outcome.error = "the scene has no stage play manager";
            break;
        }
        if (!budget) budget = manager->possibleCount;
        outcome.possibleCut = *budget;
        outcome.cutsUsed = *budget - manager->possibleCount;
        if (manager->IsBallBumped) {
            outcome.cleared = true;
            outcome.stars = PlayerData::GetStarLevel(scene);
            break;
        }
        if (manager->failedOver) break;
    }
    outcome.frames = engine::Time::frameCount();
    outcome.storedStatus = engine::PlayerPrefs::GetInt(game::pref_keys::StatusKey(scene, upsideDown), 0);
    outcome.otherPassStatus = engine::PlayerPrefs::GetInt(game::pref_keys::StatusKey(scene, !upsideDown), 0);
    outcome.clearedCount = game::LevelLockChecker::ClearedCount();
    outcome.worldHash = engine::WorldHash();
    return outcome;
}

}  // namespace game
