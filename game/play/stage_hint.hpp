#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "game/play/hint_picture.hpp"

namespace game {

// The cut lines of the stage's hint, carried by the stage scene for the button bar, which draws
// its hint picture from them.
class StageHint : public engine::Behaviour {
public:
    std::vector<HintLine> lines;
};

}  // namespace game
