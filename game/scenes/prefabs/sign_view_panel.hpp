#pragma once

namespace game {

// "Prefabs/SignView": the daily sign-in panel, built over the home screen's canvas and left
// inactive so that it starts when the home screen shows it.
void RegisterSignViewPanel();

}  // namespace game
