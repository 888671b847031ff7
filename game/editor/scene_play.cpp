#include "game/editor/scene_play.hpp"

#include <optional>

#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/world_hash.hpp"
#include "engine/render/camera.hpp"
#include "game/editor/pointer_script.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/save/player_data.hpp"

namespace game {
namespace {

void QueuePointerStep(const PointerStep& step) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint({step.world.x, step.world.y, 0.0f});
    engine::Input::QueuePointer(step.type, {screen.x, screen.y});
}

}  // namespace

PlayOutcome PlayScene(const SceneSetup& setup, const std::string& scene,
                      const std::vector<StageSolutionCut>& solution, int frameLimit) {
    PlayOutcome outcome;
    // A runtime of its own: its preferences store starts empty and stays in memory, so saved
    // progress of an earlier play (an upside-down pass, a bought hint) cannot leak in.
    engine::Runtime runtime;
    setup(runtime);
    if (!runtime.LoadScene(scene)) {
        outcome.error = "scene \"" + scene + "\" could not be loaded";
        return outcome;
    }
    // Taken on the first frame, before any gesture can have cut.
    std::optional<int> budget;
    while (engine::Time::frameCount() < frameLimit) {
        if (auto step = PointerStepAt(solution, engine::Time::frameCount() + 1)) QueuePointerStep(*step);
        runtime.Frame(kFrameDelta);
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
    outcome.worldHash = engine::WorldHash();
    return outcome;
}

}  // namespace game
