#pragma once

#include "engine/math/vector.hpp"

namespace game {

// The step a held Shift turns the cut line by.
inline constexpr float kAimSnapDegrees = 15.0f;

// `to` turned about `from` onto the nearest multiple of stepDegrees, at the same distance; z is
// kept. A point on `from` stays there.
engine::Vector3 SnapAim(engine::Vector3 from, engine::Vector3 to, float stepDegrees = kAimSnapDegrees);

}  // namespace game
