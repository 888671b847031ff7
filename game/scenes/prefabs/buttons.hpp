#pragma once

namespace game {

// "Prefabs/Buttons": the stage's button bar, built under the stage's "Canvas".
void RegisterButtons();

}  // namespace game
