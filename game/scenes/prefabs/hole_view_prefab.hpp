#pragma once

namespace game {

// "Prefabs/HoleView": the iris that opens over a stage scene, with the touch catcher it lifts.
void RegisterHoleView();

}  // namespace game
