#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/physics/physics2d.hpp"

namespace engine {
class Collider2D;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class RodScript;
class SlicedSprite;

// Why a collider on the line is left whole. The order is the order of the tests: a body is known
// (and the slicer takes its material) from Static on.
enum class CutRefusal {
    None,
    // The backward cast did not meet this collider, or met it with another body.
    NoExit,
    NoBody,
    Static,
    // Neither a sprite nor a piece mesh to cut from.
    NoArt,
    UnsupportedCollider,
    // Its outline or the cut in its frame is not finite or lies too far out.
    OutOfRange,
    EndInside,
    // No RodScript, or one that says CantCut: metal and the like.
    Uncuttable,
    NoArea,
    // The split leaves a sliver or nothing usable.
    BadParts,
};

// One part a cut would leave, in the cut object's local frame.
struct CutPart {
    std::vector<engine::Vector2> points;
    float area = 0.0f;
    // What the piece's name adds to the parent's: "1", "2", or "_child" and the result's index.
    std::string suffix;
};

// One collider the forward cast met, and what a release would do to it.
struct CutCandidate {
    engine::Collider2D* collider = nullptr;
    engine::Rigidbody2D* body = nullptr;
    engine::GameObject* object = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    SlicedSprite* piece = nullptr;
    RodScript* rod = nullptr;
    engine::Vector2 enterWorld;
    engine::Vector2 exitWorld;
    float parentArea = 0.0f;
    bool convex = false;
    // Set when the collider itself has a usable outline; in its local frame.
    std::vector<engine::Vector2> outline;
    CutRefusal refusal = CutRefusal::None;
    // The parts, when refusal is None: two for a convex cut, two or more for a concave one.
    std::vector<CutPart> parts;

    bool cuts() const { return refusal == CutRefusal::None; }
};

// What one straight cut would do, decided without changing anything, so that the slicer and the
// aiming preview read the same answer. The pointers stay valid until something is destroyed.
struct CutPlan {
    // End points that are not finite or lie too far out: nothing is looked at.
    bool usable = true;
    // The stage's budget is used up (the slicer says so and cuts nothing).
    bool stageRefuses = false;
    // The two casts met different numbers of colliders: nothing at all is cut.
    bool unevenHits = false;
    // One per forward hit, nearest first.
    std::vector<CutCandidate> candidates;
    // Every collider either cast met, each once, forward hits first.
    std::vector<engine::Collider2D*> crossed;

    // Whether the release would cut anything at all.
    bool cutsAnything() const { return usable && !stageRefuses && !unevenHits; }
    // The objects a release would cut, in the order it would cut them.
    std::vector<engine::GameObject*> CutObjects() const;
};

// Casts both ways along the segment and tests every collider met with the slicer's rules: same
// collider and body both ways, a body that is not static, art to cut, a supported collider, both
// end points outside its outline, a RodScript that allows the cut, and a split whose parts all
// make pieces.
CutPlan PlanCut(engine::Vector2 worldStart, engine::Vector2 worldEnd,
                int layerMask = engine::Physics2D::AllLayers);

}  // namespace game
