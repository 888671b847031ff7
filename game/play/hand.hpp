#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// Marks the tutorial hand object; it does nothing itself.
class Hand : public engine::Behaviour {};

}  // namespace game
