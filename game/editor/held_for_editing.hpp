#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// Marks a placed object whose body the editor holds still; test play lets it move.
class HeldForEditing : public engine::Behaviour {};

}  // namespace game
