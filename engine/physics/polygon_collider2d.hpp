#pragma once

#include <span>
#include <vector>

#include "engine/physics/collider2d.hpp"

namespace engine {

// Any simple outline, convex or not, in local space. The points are kept exactly as given;
// the fixtures come from a convex decomposition of them.
class PolygonCollider2D : public Collider2D {
public:
    // Whether a collider with these points, on the body of an object of this scale, gets a fixture
    // at all: an outline thinner than the physics welds points together gets none, and then
    // nothing can touch the body.
    static bool MakesFixture(std::span<const Vector2> points, Vector2 scale);

    const std::vector<Vector2>& points() const { return points_; }
    void setPoints(std::vector<Vector2> points);
    // One outline; holes are not supported, so only path 0 exists.
    int pathCount() const { return 1; }
    std::vector<Vector2> GetPath(int index) const;
    void SetPath(int index, std::vector<Vector2> points);

    void Describe(nlohmann::json& fields) const override;

protected:
    std::vector<ColliderShape> BuildShapes() const override;

private:
    std::vector<Vector2> points_;
    std::vector<ColliderShape> pieces_;
};

}  // namespace engine
