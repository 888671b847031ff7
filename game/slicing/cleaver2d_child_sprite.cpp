/*
 * Builds the object for one piece of a cut and hands its SlicedSprite and collider back through
 * the two reference parameters. The body and the collider are looked up but not added here, so
 * they have to arrive with SlicedSprite. Body material and floating come from currentPM2 and
 * currentCanFly, which the caller must set for this parent first.
 */
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "game/slicing/cleaver2d.hpp"
#include "game/slicing/fly.hpp"
#include "game/slicing/sliced_sprite.hpp"

namespace game {

void Cleaver2D::CreateChildSprite(engine::Rigidbody2D& parentRigidBody,
                                  const engine::SharedPhysicsMaterial2D& physicsMaterial,
                                  std::span<const engine::Vector2> spriteVertices, float parentArea,
                                  float childArea, SlicedSprite*& slicedSprite,
                                  engine::PolygonCollider2D*& polygonCollider) {
    engine::GameObject* piece = engine::GameObject::Create();
    slicedSprite = piece->AddComponent<SlicedSprite>();

    auto* body = piece->GetComponent<engine::Rigidbody2D>();
    // The area ratio splits the mass: half of an area of 4 under a mass of 3 gives 2 / 4 * 3 =
    // 1.5. The parent area must not be zero.
    body->setMass(childArea / parentArea * parentRigidBody.mass());
    body->setDrag(parentRigidBody.drag());
    body->setAngularDrag(parentRigidBody.angularDrag());
    body->setGravityScale(parentRigidBody.gravityScale());
    body->setSharedMaterial(currentPM2);
    if (currentCanFly) {
        piece->AddComponent<Fly>();
    }
    body->setFreezeRotation(parentRigidBody.freezeRotation());
    body->setIsKinematic(parentRigidBody.isKinematic());
    body->setInterpolation(parentRigidBody.interpolation());
    body->setSleepMode(parentRigidBody.sleepMode());
    body->setCollisionDetectionMode(parentRigidBody.collisionDetectionMode());
    body->setVelocity(parentRigidBody.velocity());
    body->setAngularVelocity(parentRigidBody.angularVelocity());

    polygonCollider = piece->GetComponent<engine::PolygonCollider2D>();
    polygonCollider->setPoints({spriteVertices.begin(), spriteVertices.end()});
    // The outline's material is the one passed in, apart from the body's material above.
    polygonCollider->setSharedMaterial(physicsMaterial);
}

}  // namespace game
