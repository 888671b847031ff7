#pragma once

#include <vector>

#include "engine/math/vector.hpp"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
    Vector2 point;
    // Points from the other collider towards this one.
    Vector2 normal;
};

// What a component learns about a contact that began. The pointers are valid during the hook
// only; keep a Ref to anything needed later.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other one
    Collider2D* otherCollider = nullptr;  // the one on the receiving object
    Rigidbody2D* rigidbody = nullptr;     // the other one's, null for a static collider
    Rigidbody2D* otherRigidbody = nullptr;
    std::vector<ContactPoint2D> contacts;
    // The other body's velocity minus this one's, as they met.
    Vector2 relativeVelocity;

    GameObject& gameObject() const;
    Transform& transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
