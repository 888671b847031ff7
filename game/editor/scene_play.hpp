#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/vector.hpp"
#include "game/editor/stage_file.hpp"

namespace engine {
class Camera;
class Runtime;
}  // namespace engine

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
    // What the store holds when the run ended: the stage's status in the pass played, its status
    // in the other pass, and the count of cleared stages over both passes.
    int storedStatus = 0;
    int otherPassStatus = 0;
    int clearedCount = 0;
    // Empty unless the scene could not be played at all.
    std::string error;
};

// The pass a play is in. Upside down, the store says so before the scene loads, as the home
// screen's upside-down tiles do, and the drags are made where a player sees the stored points:
// the normal picture turned 180 degrees about the middle of the screen.
enum class Pass { Normal, UpsideDown };

// The game's frame: what the desktop program runs with a fixed frame delta.
inline constexpr float kFrameDelta = 1.0f / 60.0f;

// Loads the scene in a fresh runtime with an empty preferences store and runs it frame by frame,
// feeding the solution's cuts to the pointer, until the stage clears, the fail panel shows or frameLimit
// frames have run.
PlayOutcome PlayScene(const SceneSetup& setup, const std::string& scene,
                      const std::vector<StageSolutionCut>& solution, int frameLimit,
                      Pass pass = Pass::Normal);

// Where the player touches the screen to reach `world` on a stage seen through `camera` in the
// given pass. Upside down, this is the point's place in the unturned view mirrored through the
// middle of the view, worked out from the camera's place and size but not from its turn: a game
// that turned its camera the wrong way, or mapped the touch without the turn, would have the drag
// cut somewhere else.
engine::Vector2 PlayerTouchFor(const engine::Camera& camera, engine::Vector2 world, Pass pass);

}  // namespace game
