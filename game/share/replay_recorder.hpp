#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/per_runtime.hpp"
#include "engine/core/routine.hpp"
#include "game/share/replay_code.hpp"

namespace game {

// In every stage scene: writes down the cuts of the play in the scene's own frames (frame 1 is
// the first after the scene was built) and the world points they used, and at the clear the
// world's fingerprint, so the clear panel can hand the clear on as a replay code. A cut is a
// touch the stage play manager counted; a tap on a button is none.
class ReplayRecorder : public engine::Behaviour {
public:
    static inline engine::PerRuntimeRef<ReplayRecorder> Instance;

    // The stage as a replay names it: a built-in one's name and fingerprint, else the stage whole.
    Replay replay;
    bool clearSeen = false;

    // The code of this clear; empty before the clear.
    std::string ReplayCodeOfClear() const;

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void OnDestroy() override;
    // After the stage play manager has dealt with this frame's touch.
    void LateUpdate() override;

private:
    // PlayScene fingerprints the world once the clear's frame is over; this takes it at the same
    // point of that frame.
    engine::Routine HashAtEndOfFrame();

    float startTime_ = 0.0f;
    bool pressed_ = false;
    int pressFrame_ = 0;
    int cutsLeftAtPress_ = 0;
};

}  // namespace game
