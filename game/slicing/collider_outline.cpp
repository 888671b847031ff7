#include "game/slicing/collider_outline.hpp"

#include <cmath>

#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"

namespace game {

using engine::Vector2;

namespace {

constexpr int kCirclePoints = 32;
// pi / 16 in single precision; stored solutions replay only with this exact step.
constexpr float kCircleStep = 0.19634955f;

}  // namespace

bool ColliderOutline(const engine::Collider2D& collider, std::vector<Vector2>& outline) {
    outline.clear();
    if (const auto* polygon = dynamic_cast<const engine::PolygonCollider2D*>(&collider)) {
        outline = polygon->points();
        return true;
    }
    const Vector2 o = collider.offset();
    if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(&collider)) {
        const Vector2 half = box->size() * 0.5f;
        outline = {o + Vector2(-half.x, -half.y), o + Vector2(half.x, -half.y), o + Vector2(half.x, half.y),
                   o + Vector2(-half.x, half.y)};
        return true;
    }
    if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(&collider)) {
        const float r = circle->radius();
        outline.reserve(kCirclePoints);
        for (int k = 0; k < kCirclePoints; ++k) {
            const float a = static_cast<float>(k) * kCircleStep;
            outline.push_back(o + Vector2(std::sin(a), std::cos(a)) * r);
        }
        return true;
    }
    return false;
}

}  // namespace game
