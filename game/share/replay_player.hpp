#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"
#include "game/share/replay_code.hpp"

namespace game {

// Plays a replay's cuts into its stage scene as the stage check does: the pointer goes down,
// moves and comes up on the very frames the play had, on the same world points, so the stage
// reaches the same clear; at the clear it says whether the world is the one the code recorded.
class ReplayPlayer : public engine::Behaviour {
public:
    Replay replay;
    bool finished = false;
    bool sameWorld = false;

    void Describe(nlohmann::json& fields) const override;

protected:
    // The replay runs in the game's steady frames, as its play was counted, until its scene ends.
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void QueueFor(int frame);
    engine::Routine CompareAtEndOfFrame();

    int startFrame_ = 0;
};

}  // namespace game
