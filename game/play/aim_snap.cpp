/*
 * Takes the aim's angle and length about `from`, rounds the angle and rebuilds the point at that
 * length.
 */
#include "game/play/aim_snap.hpp"

#include <cmath>

#include "engine/math/mathf.hpp"

namespace game {

engine::Vector3 SnapAim(engine::Vector3 from, engine::Vector3 to, float stepDegrees) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f) || !(stepDegrees > 0.0f)) return to;
    const float step = stepDegrees * engine::Mathf::Deg2Rad;
    // With a step of 15 degrees, 50 / 15 = 3.33 rounds to 3, giving 45.
    const float angle = std::round(std::atan2(dy, dx) / step) * step;
    return {from.x + length * std::cos(angle), from.y + length * std::sin(angle), to.z};
}

}  // namespace game
