#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// "StageIndex" under a stage scene's canvas: the stage's number with a small "STAGE" above it,
// in the bottom row between the hint and next buttons.
engine::GameObject* MakeStageIndexLabel(engine::Transform& canvas);

}  // namespace game
