#pragma once

namespace game {

// "Prefabs/FailedOverPlane": the fail panel, built under the stage's "Canvas".
void RegisterFailedOverPlane();

}  // namespace game
