#pragma once

// The headless replay lives with the game, which proves its editor's recorded solutions too.
#include "game/editor/scene_play.hpp"

namespace tools {

using game::kFrameDelta;
using game::Pass;
using game::PlayerTouchFor;
using game::PlayOutcome;
using game::PlayScene;
using game::SceneSetup;

}  // namespace tools
