#pragma once

// The pointer script lives with the game now, since the server's replay of a release uses it too.
#include "game/scenes/pointer_script.hpp"

namespace tools {

using game::LastRelease;
using game::PointerStep;
using game::PointerStepAt;

}  // namespace tools
