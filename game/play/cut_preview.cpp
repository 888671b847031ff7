#include "game/play/cut_preview.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/math/color.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/render/render_context.hpp"
#include "game/slicing/collider_outline.hpp"
#include "game/slicing/cut_plan.hpp"

namespace game {

using engine::Vector2;

namespace {

// Light and solid for what will be cut; a dark halo keeps it readable over pale art.
constexpr engine::Color kCutLine{1.0f, 1.0f, 0.95f, 0.95f};
constexpr engine::Color kCutHalo{0.1f, 0.1f, 0.15f, 0.45f};
constexpr float kCutWidth = 3.0f;
// Red and dashed for what stays whole, so the two read apart without colour too.
constexpr engine::Color kWholeLine{0.95f, 0.2f, 0.2f, 0.95f};
constexpr float kWholeWidth = 3.0f;
constexpr float kDashPixels = 10.0f;
constexpr float kGapPixels = 7.0f;

std::vector<Vector2> WorldOutline(const engine::Collider2D& collider) {
    std::vector<Vector2> local;
    if (!ColliderOutline(collider, local)) return {};
    // The physics adds a polygon's offset, though the cut does not: outline what collides.
    const bool polygon = dynamic_cast<const engine::PolygonCollider2D*>(&collider) != nullptr;
    const engine::Transform& frame = collider.transform();
    std::vector<Vector2> world;
    world.reserve(local.size());
    for (Vector2 p : local) world.push_back(frame.TransformPoint(polygon ? p + collider.offset() : p));
    return world;
}

// Dashes laid along the closed outline in screen pixels, carrying the pattern over corners.
void DrawDashed(engine::RenderContext& context, const std::vector<Vector2>& world) {
    std::vector<Vector2> screen;
    screen.reserve(world.size());
    for (Vector2 p : world) screen.push_back(context.WorldToScreen({p.x, p.y, 0.0f}));
    float phase = 0.0f;
    const float period = kDashPixels + kGapPixels;
    for (size_t i = 0; i < screen.size(); ++i) {
        const Vector2 a = screen[i];
        const Vector2 b = screen[(i + 1) % screen.size()];
        const float length = Vector2::Distance(a, b);
        if (!(length > 0.0f)) continue;
        const Vector2 along = (b - a) * (1.0f / length);
        float t = 0.0f;
        while (t < length) {
            const float inPeriod = std::fmod(phase + t, period);
            if (inPeriod < kDashPixels) {
                const float stop = std::min(length, t + (kDashPixels - inPeriod));
                context.DrawLine(a + along * t, a + along * stop, kWholeLine, kWholeWidth);
                t = stop;
            } else {
                t += period - inPeriod;
            }
        }
        phase = std::fmod(phase + length, period);
    }
}

}  // namespace

void CutPreview::Show(Vector2 start, Vector2 end) {
    showing_ = true;
    shapes_.clear();
    const CutPlan plan = PlanCut(start, end);
    for (engine::Collider2D* collider : plan.crossed) {
        // Triggers are invisible helpers (the bottom edge and the like), nothing a player aims at.
        if (collider->isTrigger()) continue;
        const auto candidate =
            std::find_if(plan.candidates.begin(), plan.candidates.end(),
                         [collider](const CutCandidate& c) { return c.collider == collider; });
        const bool cuts = plan.cutsAnything() && candidate != plan.candidates.end() && candidate->cuts();
        engine::GameObject* object = cuts ? candidate->object : &collider->gameObject();
        Shape shape{object, WorldOutline(*collider), cuts};
        if (shape.outline.size() >= 3) shapes_.push_back(std::move(shape));
    }
}

void CutPreview::Hide() {
    showing_ = false;
    shapes_.clear();
}

void CutPreview::OnDrawOverlay(engine::RenderContext& context) {
    if (!showing_) return;
    for (const Shape& shape : shapes_) {
        if (shape.cuts) {
            context.DrawWorldPolyline(shape.outline, kCutHalo, true, kCutWidth + 3.0f);
            context.DrawWorldPolyline(shape.outline, kCutLine, true, kCutWidth);
        } else {
            DrawDashed(context, shape.outline);
        }
    }
}

void CutPreview::Describe(nlohmann::json& fields) const {
    fields["showing"] = showing_;
    int cuts = 0;
    for (const Shape& shape : shapes_) cuts += shape.cuts ? 1 : 0;
    fields["cuts"] = cuts;
    fields["whole"] = static_cast<int>(shapes_.size()) - cuts;
}

}  // namespace game
