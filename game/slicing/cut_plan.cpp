#include "game/slicing/cut_plan.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/slicing/cleaver2d.hpp"
#include "game/slicing/collider_outline.hpp"
#include "game/slicing/rod_script.hpp"
#include "game/slicing/slice_stage.hpp"
#include "game/slicing/sliced_sprite.hpp"

namespace game {

using engine::Vector2;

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

// A part thinner than the physics welds points together would make a piece without a fixture,
// which falls through everything and can never be cut again: it counts as a sliver. A piece takes
// its parent's place and scale, so the parent's scale is the piece's.
bool MakesFixture(const engine::GameObject& object, std::span<const Vector2> part) {
    const engine::Vector3 scale = object.transform().lossyScale();
    if (engine::PolygonCollider2D::MakesFixture(part, {scale.x, scale.y})) {
        return true;
    }
    if (Cleaver2D::DebugLoggingEnabled()) {
        engine::Log::Warning("Vertices rejected - too thin to collide");
    }
    return false;
}

// Both parts or nothing.
bool PlanConvex(CutCandidate& c, Vector2 start, Vector2 end, Vector2 enter, Vector2 exit) {
    std::vector<Vector2> split1;
    std::vector<Vector2> split2;
    Cleaver2D::SplitConvex(c.outline, start, end, enter, exit, split1, split2);
    Cleaver2D::DropCornersAtCutEnds(split1);
    Cleaver2D::DropCornersAtCutEnds(split2);
    CutPart part1{Cleaver2D::ArrangeVertices(split1), 0.0f, "1"};
    CutPart part2{Cleaver2D::ArrangeVertices(split2), 0.0f, "2"};
    part1.area = Cleaver2D::GetArea(part1.points);
    part2.area = Cleaver2D::GetArea(part2.points);
    if (!Cleaver2D::AreVerticesAcceptable(part1.points, part1.area, true) ||
        !Cleaver2D::AreVerticesAcceptable(part2.points, part2.area, true) ||
        !MakesFixture(*c.object, part1.points) || !MakesFixture(*c.object, part2.points)) {
        return false;
    }
    c.parts.push_back(std::move(part1));
    c.parts.push_back(std::move(part2));
    return true;
}

// A line that separates nothing usable (one along an outer edge gives back the whole outline)
// leaves the object as it is, still cuttable, rather than swapping it for one uncuttable copy of
// itself.
bool PlanConcave(CutCandidate& c, Vector2 start, Vector2 end) {
    Polygon polygon{c.outline};
    // The split only works on counter-clockwise outlines, and stage files may store either order.
    if (Cleaver2D::Area(polygon.points) < 0.0f) {
        std::reverse(polygon.points.begin(), polygon.points.end());
    }
    Cleaver2D::SliceConcave(polygon, CleaverLine{start, end});
    // Scratch that the next split overwrites: keep copies of what is accepted.
    const std::vector<Polygon>& results = Cleaver2D::s_ConcaveSlicePolygonResults;
    for (size_t k = 0; k < results.size(); ++k) {
        const std::vector<Vector2>& points = results[k].points;
        const float area = Cleaver2D::GetArea(points);
        if (Cleaver2D::AreVerticesAcceptable(points, area, false) && MakesFixture(*c.object, points)) {
            c.parts.push_back({points, area, "_child" + std::to_string(k)});
        }
    }
    if (c.parts.size() < 2) {
        c.parts.clear();
        return false;
    }
    return true;
}

CutCandidate Judge(const engine::RaycastHit2D& hit, const std::vector<engine::RaycastHit2D>& backward,
                   Vector2 worldStart, Vector2 worldEnd) {
    CutCandidate c;
    c.collider = hit.collider;
    c.enterWorld = hit.point;
    const auto exitHit =
        std::find_if(backward.begin(), backward.end(),
                     [&hit](const engine::RaycastHit2D& b) { return b.collider == hit.collider; });
    if (exitHit == backward.end() || exitHit->rigidbody != hit.rigidbody) {
        c.refusal = CutRefusal::NoExit;
        if (ColliderOutline(*hit.collider, c.outline) && !Usable(c.outline)) c.outline.clear();
        return c;
    }
    c.exitWorld = exitHit->point;
    const bool hasOutline = ColliderOutline(*hit.collider, c.outline);
    if (!hit.rigidbody) {
        c.refusal = CutRefusal::NoBody;
        if (hasOutline && !Usable(c.outline)) c.outline.clear();
        return c;
    }
    c.body = hit.rigidbody;
    c.object = &c.body->gameObject();
    engine::GameObject& object = *c.object;
    if (object.isStatic()) {
        c.refusal = CutRefusal::Static;
    } else {
        c.sprite = object.GetComponent<engine::SpriteRenderer>();
        c.piece = c.sprite ? nullptr : object.GetComponent<SlicedSprite>();
        if (!c.sprite && !c.piece) c.refusal = CutRefusal::NoArt;
    }
    if (!hasOutline) {
        if (c.cuts()) c.refusal = CutRefusal::UnsupportedCollider;
        return c;
    }
    const engine::Transform& frame = object.transform();
    const Vector2 start = frame.InverseTransformPoint(worldStart);
    const Vector2 end = frame.InverseTransformPoint(worldEnd);
    const Vector2 enter = frame.InverseTransformPoint(hit.point);
    const Vector2 exit = frame.InverseTransformPoint(exitHit->point);
    if (!Usable(c.outline) || !Usable(std::vector<Vector2>{start, end, enter, exit})) {
        if (!Usable(c.outline)) c.outline.clear();
        if (c.cuts()) c.refusal = CutRefusal::OutOfRange;
        return c;
    }
    if (!c.cuts()) return c;
    if (Cleaver2D::IsPointInsidePolygon(start, c.outline) ||
        Cleaver2D::IsPointInsidePolygon(end, c.outline)) {
        c.refusal = CutRefusal::EndInside;
        return c;
    }
    c.rod = object.GetComponent<RodScript>();
    if (!c.rod || c.rod->CantCut) {
        c.refusal = CutRefusal::Uncuttable;
        return c;
    }
    c.parentArea = std::fabs(Cleaver2D::Area(c.outline));
    if (!(c.parentArea >= kMinimumArea)) {
        c.refusal = CutRefusal::NoArea;
        return c;
    }
    c.convex = Cleaver2D::IsConvex(c.outline);
    const bool split = c.convex ? PlanConvex(c, start, end, enter, exit) : PlanConcave(c, start, end);
    if (!split) c.refusal = CutRefusal::BadParts;
    return c;
}

}  // namespace

std::vector<engine::GameObject*> CutPlan::CutObjects() const {
    std::vector<engine::GameObject*> objects;
    if (!cutsAnything()) return objects;
    for (const CutCandidate& c : candidates) {
        if (c.cuts()) objects.push_back(c.object);
    }
    return objects;
}

CutPlan PlanCut(Vector2 worldStart, Vector2 worldEnd, int layerMask) {
    CutPlan plan;
    if (!Usable(worldStart) || !Usable(worldEnd)) {
        plan.usable = false;
        return plan;
    }
    const Vector2 direction = (worldEnd - worldStart).normalized();
    const float length = Vector2::Distance(worldStart, worldEnd);
    const std::vector<engine::RaycastHit2D> forward =
        engine::Physics2D::RaycastAll(worldStart, direction, length, layerMask);
    const std::vector<engine::RaycastHit2D> backward =
        engine::Physics2D::RaycastAll(worldEnd, -direction, length, layerMask);

    // Without a stage there is no budget to keep, so cutting is allowed.
    const SliceStage* stage = SliceStage::Current();
    plan.stageRefuses = stage && !stage->AllowsCut();
    plan.unevenHits = forward.size() != backward.size();

    for (const std::vector<engine::RaycastHit2D>* cast : {&forward, &backward}) {
        for (const engine::RaycastHit2D& hit : *cast) {
            if (std::find(plan.crossed.begin(), plan.crossed.end(), hit.collider) == plan.crossed.end())
                plan.crossed.push_back(hit.collider);
        }
    }
    plan.candidates.reserve(forward.size());
    for (const engine::RaycastHit2D& hit : forward) {
        plan.candidates.push_back(Judge(hit, backward, worldStart, worldEnd));
    }
    return plan;
}

}  // namespace game
