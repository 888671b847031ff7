#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/per_runtime.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics/physics_material2d.hpp"
#include "game/slicing/cleaver2d_slice_info.hpp"
#include "game/slicing/geometry/cleaver2d_geometry.hpp"

namespace engine {
class PolygonCollider2D;
class Rigidbody2D;
}  // namespace engine

namespace game {

class SlicedSprite;

// The slicing engine: static members only, on top of the polygon routines.
class Cleaver2D : public Cleaver2DGeometry {
public:
    // Ear clipping of a simple outline of either winding: three indices per triangle, every
    // triangle clockwise. An outline that crosses itself leaves early with the triangles found so
    // far, possibly none.
    static std::vector<int> Triangulate(std::span<const engine::Vector2> points);

    static bool DebugLoggingEnabled() { return s_DebugLoggingEnabled; }
    static void setDebugLoggingEnabled(bool enabled) { s_DebugLoggingEnabled = enabled; }

    // What the next pieces get: the body material and whether they float. Every candidate object
    // of a cut overwrites both, and they keep their last values between cuts.
    static inline engine::PerRuntime<engine::SharedPhysicsMaterial2D> currentPM2{
        std::make_shared<engine::PhysicsMaterial2D>()};
    static inline engine::PerRuntime<bool> currentCanFly{false};

    // Cuts every cuttable object that the segment crosses from side to side (only x and y count),
    // appends one record per cut object and removes the cut objects, or only deactivates them
    // unless destroySlicedObjects. Counts at most one cut with the stage play manager.
    static void SliceAllSprites(engine::Vector3 worldStartPoint, engine::Vector3 worldEndPoint,
                                bool destroySlicedObjects, std::vector<Cleaver2DSliceInfo>& slicedObjectInfo);

    // A bare piece: body settings from the parent and currentPM2, a share of the parent's mass by
    // area, the outline on its collider. The caller names it and gives it its mesh.
    static void CreateChildSprite(engine::Rigidbody2D& parentRigidBody,
                                  const engine::SharedPhysicsMaterial2D& physicsMaterial,
                                  std::span<const engine::Vector2> spriteVertices, float parentArea,
                                  float childArea, SlicedSprite*& slicedSprite,
                                  engine::PolygonCollider2D*& polygonCollider);

private:
    static void SliceSpritesInternal(engine::Vector3 worldStartPoint, engine::Vector3 worldEndPoint,
                                     bool destroySlicedObjects,
                                     std::vector<Cleaver2DSliceInfo>* slicedObjectInfo, int layerMask);
    static bool Snip(std::span<const engine::Vector2> points, int u, int v, int w, int nv,
                     std::span<const int> ring);
    // Points on an edge count as inside.
    static bool InsideTriangle(engine::Vector2 A, engine::Vector2 B, engine::Vector2 C, engine::Vector2 P);
};

}  // namespace game
