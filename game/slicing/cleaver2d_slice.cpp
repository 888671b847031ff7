/*
 * Carries out a cut that PlanCut has worked out: the plan decides what is hit, refused or split,
 * and this code turns the parts into objects and retires the one they came from. A plan can stop
 * the whole cut before anything changes; after that a refusal costs only the object it belongs to.
 * For each object the shared body material and floating flag are set first, since piece creation
 * reads them, and the object itself goes last, since the pieces are made from it.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/slicing/cleaver2d.hpp"
#include "game/slicing/cut_plan.hpp"
#include "game/slicing/fly.hpp"
#include "game/slicing/fresh_cut.hpp"
#include "game/slicing/rod_script.hpp"
#include "game/slicing/slice_stage.hpp"
#include "game/slicing/sliced_sprite.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

// Names a piece after its parent plus the part's suffix, so names grow with the cuts: Box gives
// Box1, which gives Box11. A target without a sprite renderer must be an earlier piece, since its
// SlicedSprite is dereferenced instead.
engine::GameObject& MakePiece(const CutCandidate& target, const CutPart& part, bool isConcave) {
    SlicedSprite* slicedSprite = nullptr;
    engine::PolygonCollider2D* collider = nullptr;
    Cleaver2D::CreateChildSprite(*target.body, target.collider->sharedMaterial(), part.points,
                                 target.parentArea, part.area, slicedSprite, collider);
    engine::GameObject& piece = slicedSprite->gameObject();
    piece.setName(target.object->name() + part.suffix);
    if (target.sprite) {
        slicedSprite->InitFromRendererSprite(*target.sprite, collider, part.points, isConcave);
    } else {
        slicedSprite->InitFromSlicedSprite(*target.piece, collider, part.points, isConcave);
    }
    return piece;
}

// The first successful convex cut of a release counts it. Convex pieces can be cut again and
// rejoin the parent's axles; concave pieces get no RodScript, so they are never cut again, and
// never count a cut.
void MakePieces(const CutCandidate& target, bool& firstCut, Cleaver2DSliceInfo& record) {
    // firstCut is cleared only after a convex target's pieces exist, so of three boxes crossed in
    // one release the first counts and the other two do not.
    if (target.convex && firstCut) {
        if (SliceStage* stage = SliceStage::Current()) stage->CountCut();
    }
    for (const CutPart& part : target.parts) {
        record.ChildObjects().emplace_back(&MakePiece(target, part, !target.convex));
    }
    if (!target.convex) return;
    for (const engine::Ref<engine::GameObject>& piece : record.ChildObjects()) {
        piece->AddComponent<RodScript>()->CandidateAxisRigs = target.rod->AxisRigs;
    }
    firstCut = false;
}

}  // namespace

void Cleaver2D::SliceAllSprites(Vector3 worldStartPoint, Vector3 worldEndPoint, bool destroySlicedObjects,
                                std::vector<Cleaver2DSliceInfo>& slicedObjectInfo) {
    SliceSpritesInternal(worldStartPoint, worldEndPoint, destroySlicedObjects, &slicedObjectInfo,
                         engine::Physics2D::AllLayers);
}

void Cleaver2D::SliceSpritesInternal(Vector3 worldStartPoint, Vector3 worldEndPoint,
                                     bool destroySlicedObjects,
                                     std::vector<Cleaver2DSliceInfo>* slicedObjectInfo, int layerMask) {
    const CutPlan plan = PlanCut(worldStartPoint, worldEndPoint, layerMask);
    if (!plan.usable) {
        engine::Log::Warning("Cut ignored: its end points are not finite or lie too far out");
        return;
    }
    if (plan.stageRefuses) {
        engine::Log::Info("cut enable じゃない");
        return;
    }
    // Nothing is logged here, unlike the two refusals above.
    if (plan.unevenHits) {
        return;
    }

    bool firstCut = true;
    for (const CutCandidate& target : plan.candidates) {
        // These leave before the shared state is touched: a target without a body has no material
        // to read.
        if (target.refusal == CutRefusal::NoExit || target.refusal == CutRefusal::NoBody) {
            continue;
        }
        engine::GameObject& object = *target.object;
        currentPM2 = target.body->sharedMaterial();
        currentCanFly = object.GetComponent<Fly>() != nullptr;
        engine::Log::Info(currentCanFly ? "currentCanFly = true" : "currentCanFly = false");
        if (target.refusal == CutRefusal::OutOfRange) {
            engine::Log::Warning("Cut skipped " + object.path() +
                                 ": its outline or the cut in its frame is not finite or lies too far out");
        } else if (target.refusal == CutRefusal::NoArea) {
            engine::Log::Warning("Cut skipped " + object.path() + ": its outline has no area to share");
        }
        // Refusals with other reasons than the two above end here without a log line, after the
        // shared state was already overwritten.
        if (!target.cuts()) {
            continue;
        }

        Cleaver2DSliceInfo record;
        record.SlicedObject = &object;
        record.SliceEnterWorldPosition = target.enterWorld;
        record.SliceExitWorldPosition = target.exitWorld;
        MakePieces(target, firstCut, record);
        FreshCut::Apply(record.ChildObjects());
        if (slicedObjectInfo) {
            // Destroy takes effect only later, so the reference is emptied by hand; otherwise the
            // record would still point at an object about to vanish.
            if (destroySlicedObjects) {
                record.SlicedObject.reset();
            }
            slicedObjectInfo->push_back(std::move(record));
        }
        // The plan must give a rod to whatever cuts, as it is used unchecked. Its axles are let go
        // while the object is still there.
        target.rod->ReleaseAxles();
        if (destroySlicedObjects) {
            engine::Destroy(&object);
        } else {
            object.SetActive(false);
        }
    }
}

}  // namespace game
