/*
 * Turns one outline into the convex pieces from which a collider's fixtures are made. setPoints
 * decomposes once and caches the result, BuildShapes returns a copy of that cache, and
 * MakesFixture repeats the decomposition without needing a collider, to tell whether any piece
 * would be usable.
 */
#include "engine/physics/polygon_collider2d.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/convex_decomposition.hpp"
#include "engine/physics/fixture_polygon.hpp"

namespace engine {

bool PolygonCollider2D::MakesFixture(std::span<const Vector2> points, Vector2 scale) {
    std::vector<Vector2> scaled;
    // Pieces are scaled after the split and tested at that size, since a small scale can ruin a
    // piece that was fine before; a single usable one is enough.
    for (const std::vector<Vector2>& piece : DecomposeIntoConvexPieces(points).pieces) {
        scaled.clear();
        for (Vector2 p : piece) scaled.push_back(Vector2::Scale(p, scale));
        FixturePolygon polygon;
        if (PrepareFixturePolygon(scaled, polygon) == FixtureProblem::None) return true;
    }
    return false;
}

void PolygonCollider2D::setPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    // Old pieces go first, so an outline that yields none leaves no stale shapes behind.
    pieces_.clear();
    ConvexPieces convex = DecomposeIntoConvexPieces(points_);
    if (convex.problem != OutlineProblem::None) {
        Log::Warning("PolygonCollider2D on " + gameObject().path() + ": " +
                     DescribeOutlineProblem(convex.problem) + " (" + std::to_string(points_.size()) +
                     " points)");
    }
    for (auto& piece : convex.pieces) {
        ColliderShape shape;
        shape.points = std::move(piece);
        pieces_.push_back(std::move(shape));
    }
    // Has to follow the loop: BuildShapes reads pieces_, which is incomplete until then.
    ShapeChanged();
}

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const {
    if (index != 0) {
        Log::Error("PolygonCollider2D on " + gameObject().path() + ": no path " + std::to_string(index));
        return {};
    }
    return points_;
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index != 0) {
        Log::Error("PolygonCollider2D on " + gameObject().path() + ": no path " + std::to_string(index));
        return;
    }
    setPoints(std::move(points));
}

std::vector<ColliderShape> PolygonCollider2D::BuildShapes() const {
    return pieces_;
}

void PolygonCollider2D::Describe(nlohmann::json& fields) const {
    Collider2D::Describe(fields);
    nlohmann::json points = nlohmann::json::array();
    for (Vector2 p : points_) points.push_back({p.x, p.y});
    fields["points"] = std::move(points);
}

}  // namespace engine
