#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A fingerprint of the current runtime's physics world: every body's position, angle and
// velocities, bit for bit, in the world's own order. Two runs that agree on it took exactly the
// same steps, which is what lets a replayed solution prove a stage on another machine or thread.
// A runtime with no physics gives the hash of an empty world.
uint64_t WorldHash();

// As 16 lowercase hex digits, for reports.
std::string WorldHashText(uint64_t hash);

}  // namespace engine
