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
#include "game/slicing/collider_outline.hpp"
#include "game/slicing/fly.hpp"
#include "game/slicing/fresh_cut.hpp"
#include "game/slicing/rod_script.hpp"
#include "game/slicing/slice_stage.hpp"
#include "game/slicing/sliced_sprite.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

// Stages span a few dozen units. Points past this are broken data that the physics cannot hold.
constexpr float kMaxCoordinate = 1.0e4f;
// Pieces share the parent's mass by area, so a parent needs an area to share.
constexpr float kMinimumArea = 0.0001f;

bool Usable(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate;
}

bool Usable(std::span<const Vector2> points) {
    return std::all_of(points.begin(), points.end(), [](Vector2 p) { return Usable(p); });
}

// One object about to be cut, in its own local frame.
struct CutTarget {
    engine::GameObject& object;
    engine::Rigidbody2D& body;
    // Cut from a sprite when set, else from a piece.
    engine::SpriteRenderer* sprite;
    SlicedSprite* piece;
    engine::SharedPhysicsMaterial2D colliderMaterial;
    const RodScript& rod;
    float parentArea;
};

// A part thinner than the physics welds points together would make a piece without a fixture,
// which falls through everything and can never be cut again: it counts as a sliver. A piece takes
// its parent's place and scale, so the parent's scale is the piece's.
bool MakesFixture(const CutTarget& target, std::span<const Vector2> part) {
    const Vector3 scale = target.object.transform().lossyScale();
    if (engine::PolygonCollider2D::MakesFixture(part, {scale.x, scale.y})) {
        return true;
    }
    if (Cleaver2D::DebugLoggingEnabled()) {
        engine::Log::Warning("Vertices rejected - too thin to collide");
    }
    return false;
}

engine::GameObject& MakePiece(const CutTarget& target, std::span<const Vector2> points, float area,
                              std::string name, bool isConcave) {
    SlicedSprite* slicedSprite = nullptr;
    engine::PolygonCollider2D* collider = nullptr;
    Cleaver2D::CreateChildSprite(target.body, target.colliderMaterial, points, target.parentArea, area,
                                 slicedSprite, collider);
    engine::GameObject& piece = slicedSprite->gameObject();
    piece.setName(std::move(name));
    if (target.sprite) {
        slicedSprite->InitFromRendererSprite(*target.sprite, collider, points, isConcave);
    } else {
        slicedSprite->InitFromSlicedSprite(*target.piece, collider, points, isConcave);
    }
    return piece;
}

// Both parts or nothing; the first successful convex cut of a release counts it.
void CutConvex(const CutTarget& target, std::span<const Vector2> outline, Vector2 start, Vector2 end,
               Vector2 enter, Vector2 exit, bool& firstCut, Cleaver2DSliceInfo& record) {
    std::vector<Vector2> split1;
    std::vector<Vector2> split2;
    Cleaver2D::SplitConvex(outline, start, end, enter, exit, split1, split2);
    Cleaver2D::DropCornersAtCutEnds(split1);
    Cleaver2D::DropCornersAtCutEnds(split2);
    const std::vector<Vector2> part1 = Cleaver2D::ArrangeVertices(split1);
    const std::vector<Vector2> part2 = Cleaver2D::ArrangeVertices(split2);
    const float area1 = Cleaver2D::GetArea(part1);
    const float area2 = Cleaver2D::GetArea(part2);
    if (!Cleaver2D::AreVerticesAcceptable(part1, area1, true) ||
        !Cleaver2D::AreVerticesAcceptable(part2, area2, true) || !MakesFixture(target, part1) ||
        !MakesFixture(target, part2)) {
        return;
    }
    if (firstCut) {
        if (SliceStage* stage = SliceStage::Current()) stage->CountCut();
    }
    engine::GameObject& piece1 = MakePiece(target, part1, area1, target.object.name() + "1", false);
    engine::GameObject& piece2 = MakePiece(target, part2, area2, target.object.name() + "2", false);
    record.ChildObjects().emplace_back(&piece1);
    record.ChildObjects().emplace_back(&piece2);
    for (engine::GameObject* piece : {&piece1, &piece2}) {
        piece->AddComponent<RodScript>()->CandidateAxisRigs = target.rod.AxisRigs;
    }
    firstCut = false;
}

// Concave pieces get no RodScript, so they are never cut again, and never count a cut. A line that
// separates nothing usable (one along an outer edge gives back the whole outline) leaves the object
// as it is, still cuttable, rather than swapping it for one uncuttable copy of itself.
void CutConcave(const CutTarget& target, std::span<const Vector2> outline, Vector2 start, Vector2 end,
                Cleaver2DSliceInfo& record) {
    Polygon polygon{{outline.begin(), outline.end()}};
    // The split only works on counter-clockwise outlines, and stage files may store either order.
    if (Cleaver2D::Area(polygon.points) < 0.0f) {
        std::reverse(polygon.points.begin(), polygon.points.end());
    }
    Cleaver2D::SliceConcave(polygon, CleaverLine{start, end});
    const std::vector<Polygon>& results = Cleaver2D::s_ConcaveSlicePolygonResults;
    // Each accepted result's index and area.
    std::vector<std::pair<size_t, float>> accepted;
    for (size_t k = 0; k < results.size(); ++k) {
        const std::vector<Vector2>& points = results[k].points;
        const float area = Cleaver2D::GetArea(points);
        if (Cleaver2D::AreVerticesAcceptable(points, area, false) && MakesFixture(target, points)) {
            accepted.emplace_back(k, area);
        }
    }
    if (accepted.size() < 2) {
        return;
    }
    for (const auto& [k, area] : accepted) {
        engine::GameObject& piece = MakePiece(target, results[k].points, area,
                                              target.object.name() + "_child" + std::to_string(k), true);
        record.ChildObjects().emplace_back(&piece);
    }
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
    const Vector2 worldStart = worldStartPoint;
    const Vector2 worldEnd = worldEndPoint;
    if (!Usable(worldStart) || !Usable(worldEnd)) {
        engine::Log::Warning("Cut ignored: its end points are not finite or lie too far out");
        return;
    }
    const Vector2 direction = (worldEnd - worldStart).normalized();
    const float length = Vector2::Distance(worldStart, worldEnd);
    const std::vector<engine::RaycastHit2D> forward =
        engine::Physics2D::RaycastAll(worldStart, direction, length, layerMask);
    const std::vector<engine::RaycastHit2D> backward =
        engine::Physics2D::RaycastAll(worldEnd, -direction, length, layerMask);

    // Without a stage there is no budget to keep, so cutting is allowed.
    const SliceStage* stage = SliceStage::Current();
    if (stage && !stage->AllowsCut()) {
        engine::Log::Info("cut enable じゃない");
        return;
    }
    if (forward.size() != backward.size()) {
        return;
    }

    bool firstCut = true;
    std::vector<Vector2> outline;
    for (const engine::RaycastHit2D& hit : forward) {
        const auto exitHit =
            std::find_if(backward.begin(), backward.end(),
                         [&hit](const engine::RaycastHit2D& b) { return b.collider == hit.collider; });
        if (exitHit == backward.end() || exitHit->rigidbody != hit.rigidbody || !hit.rigidbody) {
            continue;
        }
        engine::Rigidbody2D& body = *hit.rigidbody;
        engine::GameObject& object = body.gameObject();
        currentPM2 = body.sharedMaterial();
        currentCanFly = object.GetComponent<Fly>() != nullptr;
        engine::Log::Info(currentCanFly ? "currentCanFly = true" : "currentCanFly = false");
        if (object.isStatic()) {
            continue;
        }
        auto* sprite = object.GetComponent<engine::SpriteRenderer>();
        SlicedSprite* piece = sprite ? nullptr : object.GetComponent<SlicedSprite>();
        if (!sprite && !piece) {
            continue;
        }

        const engine::Transform& frame = object.transform();
        const Vector2 start = frame.InverseTransformPoint(worldStart);
        const Vector2 end = frame.InverseTransformPoint(worldEnd);
        const Vector2 enter = frame.InverseTransformPoint(hit.point);
        const Vector2 exit = frame.InverseTransformPoint(exitHit->point);
        if (!ColliderOutline(*hit.collider, outline)) {
            continue;
        }
        if (!Usable(outline) || !Usable(std::vector<Vector2>{start, end, enter, exit})) {
            engine::Log::Warning("Cut skipped " + object.path() +
                                 ": its outline or the cut in its frame is not finite or lies too far out");
            continue;
        }
        if (IsPointInsidePolygon(start, outline) || IsPointInsidePolygon(end, outline)) {
            continue;
        }

        Cleaver2DSliceInfo record;
        record.SlicedObject = &object;
        record.SliceEnterWorldPosition = hit.point;
        record.SliceExitWorldPosition = exitHit->point;
        const float parentArea = std::fabs(Area(outline));
        auto* rod = object.GetComponent<RodScript>();
        if (!rod || rod->CantCut) {
            continue;
        }
        if (!(parentArea >= kMinimumArea)) {
            engine::Log::Warning("Cut skipped " + object.path() + ": its outline has no area to share");
            continue;
        }

        const CutTarget target{object, body, sprite, piece, hit.collider->sharedMaterial(), *rod, parentArea};
        if (IsConvex(outline)) {
            CutConvex(target, outline, start, end, enter, exit, firstCut, record);
        } else {
            CutConcave(target, outline, start, end, record);
        }
        if (record.ChildObjects().empty()) {
            continue;
        }
        FreshCut::Apply(record.ChildObjects());
        if (slicedObjectInfo) {
            if (destroySlicedObjects) {
                record.SlicedObject.reset();
            }
            slicedObjectInfo->push_back(std::move(record));
        }
        rod->ReleaseAxles();
        if (destroySlicedObjects) {
            engine::Destroy(&object);
        } else {
            object.SetActive(false);
        }
    }
}

}  // namespace game
