/*
 * Turns the presses and releases of a play into cuts numbered in steady frames, and hashes the
 * world at the end of the frame that clears the stage. LateUpdate watches the input and the play
 * manager until clearSeen is set, and ReplayCodeOfClear packs what was gathered. The stage's
 * identity in replay is filled in from outside, by AttachReplayParts.
 */
#include "game/share/replay_recorder.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/world_hash.hpp"
#include "game/editor/scene_play.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/save/pref_keys.hpp"

namespace game {

void ReplayRecorder::Awake() {
    Instance = this;
    // Unscaled time, so that a slow-down of the game's clock does not shrink the frame numbers.
    startTime_ = engine::Time::unscaledTime();
    replay.upsideDown = ReadPref(pref_keys::kUpsideDown) == 1;
}

void ReplayRecorder::OnDestroy() {
    // Cleared only while it still points here, so a recorder that has taken the slot since keeps
    // it.
    if (Instance.get() == this) Instance = nullptr;
}

void ReplayRecorder::LateUpdate() {
    const Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
    if (!manager || clearSeen) return;
    // In the game's steady frames: a window that drew at another pace is counted as the frames
    // a replay will run, so the aiming slow-downs fall where they fell.
    const int frame =
        static_cast<int>(std::lround((engine::Time::unscaledTime() - startTime_) / kFrameDelta));
    if (engine::Input::GetMouseButtonDown(0)) {
        pressed_ = true;
        pressFrame_ = frame;
        cutsLeftAtPress_ = manager->possibleCount;
    } else if (engine::Input::GetMouseButtonUp(0) && pressed_) {
        pressed_ = false;
        // A release counts as a cut only if possibleCount fell since the press: 3 at the press and
        // 2 now is recorded, 3 and still 3 is dropped.
        if (manager->possibleCount < cutsLeftAtPress_) {
            replay.cuts.push_back({pressFrame_, frame, engine::Vector2(manager->cutStartVec),
                                   engine::Vector2(manager->cutEndVec)});
        }
    }
    // Tested after the release above, so a cut released in the very frame of the clear is already
    // in the list when recording stops.
    if (manager->IsBallBumped && !manager->clearIgnored) {
        clearSeen = true;
        StartCoroutine(HashAtEndOfFrame());
    }
}

engine::Routine ReplayRecorder::HashAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    replay.worldHash = engine::WorldHash();
    engine::Log::Info("clear recorded for a replay: " + std::to_string(replay.cuts.size()) +
                      " cuts, world hash " + engine::WorldHashText(replay.worldHash));
}

std::string ReplayRecorder::ReplayCodeOfClear() const {
    if (!clearSeen) return "";
    return MakeReplayCode(replay);
}

void ReplayRecorder::Describe(nlohmann::json& fields) const {
    fields["cuts"] = static_cast<int>(replay.cuts.size());
    fields["clearSeen"] = clearSeen;
    fields["worldHash"] = engine::WorldHashText(replay.worldHash);
}

}  // namespace game
