#pragma once

#include <limits>
#include <vector>

#include "engine/math/vector.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// One collider a ray met. The pointers are valid until something is destroyed; keep a Ref
// to anything needed later.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Transform* transform = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0.0f;
    // Of the cast distance, 0 at the origin.
    float fraction = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
};

// The physics settings and world queries of the current runtime. Layer masks have one bit per
// layer.
class Physics2D {
public:
    static constexpr int AllLayers = ~0;

    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);
    static int velocityIterations();
    static int positionIterations();

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Makes two colliders pass through each other (or meet again), whatever their layers.
    static void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);

    // Every collider on the ray, nearest first, one hit each, triggers included. A collider
    // that contains the origin is hit at the origin, its normal facing back along the ray.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                float distance = std::numeric_limits<float>::infinity(),
                                                int layerMask = AllLayers);
    // A collider at the point, or null.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);
    // Every collider at the point, oldest first.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = AllLayers);
};

}  // namespace engine
