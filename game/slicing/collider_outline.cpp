/*
 * Turns a collider into a list of points by testing for three concrete types in turn: polygon,
 * box, then circle. The polygon branch returns before the offset is read, while box and circle
 * points have it added.
 */
#include "game/slicing/collider_outline.hpp"

#include "engine/math/circle.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"

namespace game {

using engine::Vector2;

namespace {

constexpr int kCirclePoints = 32;

}  // namespace

bool ColliderOutline(const engine::Collider2D& collider, std::vector<Vector2>& outline) {
    outline.clear();
    if (const auto* polygon = dynamic_cast<const engine::PolygonCollider2D*>(&collider)) {
        outline = polygon->points();
        return true;
    }
    const Vector2 o = collider.offset();
    if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(&collider)) {
        // A size of (2, 4) with offset (1, 0) gives half (1, 2), so the first corner is (0, -2)
        // and the third (2, 2).
        const Vector2 half = box->size() * 0.5f;
        outline = {o + Vector2(-half.x, -half.y), o + Vector2(half.x, -half.y), o + Vector2(half.x, half.y),
                   o + Vector2(-half.x, half.y)};
        return true;
    }
    if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(&collider)) {
        // Clockwise from the top: the counter-clockwise circle mirrored in the diagonal. Stored
        // solutions replay only on exactly these points.
        outline.reserve(kCirclePoints);
        // Swapping x and y sends (r, 0) to (0, r), which moves a point from the right to the top
        // and reverses the turn.
        for (const Vector2 p : engine::CirclePoints(Vector2::zero(), circle->radius(), kCirclePoints)) {
            outline.push_back(o + Vector2(p.y, p.x));
        }
        return true;
    }
    return false;
}

}  // namespace game
