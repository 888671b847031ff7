#pragma once

#include "engine/physics/joint2d.hpp"

namespace engine {

// Holds the two bodies rigidly at the relative pose they had when the joint was made.
class FixedJoint2D : public Joint2D {
protected:
    b2Joint* CreateJoint(b2World& world, b2Body* connected, b2Body* own, b2Vec2 connectedLocal,
                         b2Vec2 ownLocal) override;
};

}  // namespace engine
