/*
 * Folds the motion state of the bodies in the physics world into one 64-bit number and formats
 * such numbers as text. WorldHash follows Box2D's body list and feeds six floats per body to the
 * hasher. Each byte is mixed into the running value, so the order of bodies and fields matters as
 * much as their contents.
 */
#include "engine/physics/world_hash.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <bit>
#include <cstdio>

#include "engine/physics/physics_system2d.hpp"

namespace engine {
namespace {

// FNV-1a over 32-bit words: simple, stable across builds, and enough to tell runs apart.
class Fnv1a {
public:
    // Hashes the bit pattern, so 0.0 and -0.0 count as different.
    void Add(float value) { Add(std::bit_cast<uint32_t>(value)); }
    void Add(uint32_t word) {
        // Shifts take the low byte first whatever the machine's byte order.
        for (int byte = 0; byte < 4; ++byte) {
            hash_ ^= (word >> (8 * byte)) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t WorldHash() {
    Fnv1a hash;
    PhysicsSystem2D* physics = PhysicsSystem2D::Find();
    if (!physics) return hash.value();
    for (const b2Body* body = physics->world().GetBodyList(); body; body = body->GetNext()) {
        const b2Vec2 position = body->GetPosition();
        const b2Vec2 velocity = body->GetLinearVelocity();
        hash.Add(position.x);
        hash.Add(position.y);
        hash.Add(body->GetAngle());
        hash.Add(velocity.x);
        hash.Add(velocity.y);
        hash.Add(body->GetAngularVelocity());
    }
    return hash.value();
}

std::string WorldHashText(uint64_t hash) {
    // Sixteen digits and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace engine
