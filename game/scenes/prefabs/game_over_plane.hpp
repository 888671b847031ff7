#pragma once

namespace game {

// "Prefabs/GameOverPlane": the clear panel, built under the stage's "Canvas".
void RegisterGameOverPlane();

}  // namespace game
