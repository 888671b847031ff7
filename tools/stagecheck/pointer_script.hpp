#pragma once

// The pointer script of a solution lives with the game, which replays recorded solutions too.
#include "game/editor/pointer_script.hpp"

namespace tools {

using game::LastRelease;
using game::PointerStep;
using game::PointerStepAt;

}  // namespace tools
