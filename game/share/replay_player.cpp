/*
 * Plays recorded cuts back as queued pointer input, one frame ahead, until the stage play manager
 * reports a clear or a failure. Awake fixes the frame delta and queues frame 1; from then on
 * LateUpdate queues the frame after the current one. On a clear, a coroutine hashes the world at
 * the end of that frame and compares it with the hash in the replay.
 */
#include "game/share/replay_player.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/world_hash.hpp"
#include "engine/render/camera.hpp"
#include "game/editor/pointer_script.hpp"
#include "game/editor/scene_play.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/save/pref_keys.hpp"

namespace game {

void ReplayPlayer::Awake() {
    startFrame_ = engine::Time::frameCount();
    engine::Time::SetSteadyFrameDelta(kFrameDelta);
    engine::Log::Info("replay: " + std::to_string(replay.cuts.size()) + " cuts");
    QueueFor(1);
}

// The steady delta is set on engine::Time, not on this object, so it would outlast the scene
// without this reset.
void ReplayPlayer::OnDestroy() {
    engine::Time::SetSteadyFrameDelta(0.0f);
}

// Queues nothing on a frame without a step or while there is no main camera. The recorded point is
// in world units, so the touch is worked out from the camera as it stands now.
void ReplayPlayer::QueueFor(int frame) {
    const std::optional<PointerStep> step = PointerStepAt(replay.cuts, frame);
    engine::Camera* camera = engine::Camera::main();
    if (!step || !camera) return;
    const Pass pass = ReadPref(pref_keys::kUpsideDown) == 1 ? Pass::UpsideDown : Pass::Normal;
    engine::Input::QueuePointer(step->type, PlayerTouchFor(*camera, step->world, pass));
}

// After the frame's tweens, so the camera stands where the next frame's touch will find it.
void ReplayPlayer::LateUpdate() {
    if (finished) return;
    const Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
    // The clear is tested before the failure, so a frame with both flags set counts as cleared.
    // Setting finished first keeps the coroutine from starting twice and stops further input.
    if (manager && manager->IsBallBumped) {
        finished = true;
        StartCoroutine(CompareAtEndOfFrame());
        return;
    }
    if (manager && manager->failedOver) {
        finished = true;
        engine::Log::Warning("replay: the stage failed; the replay does not clear it");
        return;
    }
    // With startFrame_ at 500, engine frame 507 queues replay frame 8.
    QueueFor(engine::Time::frameCount() - startFrame_ + 1);
}

engine::Routine ReplayPlayer::CompareAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    const uint64_t hash = engine::WorldHash();
    sameWorld = hash == replay.worldHash;
    const std::string frame = std::to_string(engine::Time::frameCount() - startFrame_);
    // A recorded hash of zero counts as no hash: the new one is logged without a verdict.
    if (replay.worldHash == 0) {
        engine::Log::Info("replay cleared at frame " + frame + ", world hash " + engine::WorldHashText(hash));
    } else if (sameWorld) {
        engine::Log::Info("replay cleared at frame " + frame + " in the same world, hash " +
                          engine::WorldHashText(hash));
    } else {
        engine::Log::Warning("replay cleared at frame " + frame + " in another world: hash " +
                             engine::WorldHashText(hash) + ", the code recorded " +
                             engine::WorldHashText(replay.worldHash));
    }
}

void ReplayPlayer::Describe(nlohmann::json& fields) const {
    fields["cuts"] = static_cast<int>(replay.cuts.size());
    fields["finished"] = finished;
    fields["sameWorld"] = sameWorld;
}

}  // namespace game
