#pragma once

#include <memory>

namespace engine {

// Surface properties shared by every body or collider that holds the same material. Fixtures
// take the values when they are built or when a material is assigned.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
};

using SharedPhysicsMaterial2D = std::shared_ptr<PhysicsMaterial2D>;

}  // namespace engine
