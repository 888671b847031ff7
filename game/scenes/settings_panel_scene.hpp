#pragma once

#include "engine/core/game_object.hpp"

namespace game {

// The settings panel of the home screen, hidden until its gear is pressed: volumes, fullscreen,
// the language and erasing the progress. Its root carries the SettingsPanel.
engine::GameObject* MakeSettingsPanel(engine::Transform& canvas);

}  // namespace game
