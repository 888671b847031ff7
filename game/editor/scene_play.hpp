#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/editor/stage_file.hpp"

namespace engine {
class Runtime;
}

namespace game {

// Registers the scenes and prefabs a play needs on a fresh runtime.
using SceneSetup = std::function<void(engine::Runtime&)>;

struct PlayOutcome {
    bool cleared = false;
    // The frame of the clear, or the last frame run.
    int frames = 0;
    // The stored rating of the clear; 0 without one.
    int stars = 0;
    int cutsUsed = 0;
    // The scene's cut budget.
    int possibleCut = 0;
    // The physics world's fingerprint when the run ended: equal runs end with equal hashes.
    uint64_t worldHash = 0;
    // Empty unless the scene could not be played at all.
    std::string error;
};

// The game's frame: what the desktop program runs with a fixed frame delta.
inline constexpr float kFrameDelta = 1.0f / 60.0f;

// Loads the scene in a fresh runtime with an empty preferences store and runs it frame by frame,
// feeding the solution's cuts to the pointer, until the stage clears, the fail panel shows or frameLimit
// frames have run.
PlayOutcome PlayScene(const SceneSetup& setup, const std::string& scene,
                      const std::vector<StageSolutionCut>& solution, int frameLimit);

}  // namespace game
