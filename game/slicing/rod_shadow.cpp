/*
 * Draws a rod's shadow as a flat dark polygon. Awake takes the outline and its triangles once, in
 * the rod's local frame; Render and bounds then place them by the current transform, so the shadow
 * follows the rod without being rebuilt.
 */
#include "game/slicing/rod_shadow.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/affine2.hpp"
#include "engine/render/camera.hpp"
#include "game/slicing/cleaver2d.hpp"
#include "game/slicing/collider_outline.hpp"

namespace game {

using engine::Vector2;

void RodShadow::Awake() {
    // The first collider that yields an outline wins.
    for (const engine::Collider2D* collider : gameObject().GetComponents<engine::Collider2D>()) {
        if (ColliderOutline(*collider, outline_)) {
            break;
        }
    }
    triangles_ = Cleaver2D::Triangulate(outline_);
    for (const engine::Renderer* renderer : gameObject().GetComponents<engine::Renderer>()) {
        // The shadow is itself a renderer on this object, so it must skip itself to find the
        // rod's.
        if (renderer != this) {
            setSortingLayerID(renderer->sortingLayerID());
            setSortingOrder(renderer->sortingOrder() - 1);
            break;
        }
    }
}

void RodShadow::Render(engine::RenderContext& context) {
    if (triangles_.empty() || !context.camera()) {
        return;
    }
    const engine::Affine2 toWorld = engine::Affine2::LocalToWorld(transform());
    const engine::Affine2 toScreen = context.camera()->WorldToScreenMatrix();
    scratch_.resize(outline_.size());
    for (size_t i = 0; i < outline_.size(); ++i) {
        // The offset is added after the world transform, so a turned rod still casts its shadow
        // the same way.
        scratch_[i].position = toScreen.Apply(toWorld.Apply(outline_[i]) + kOffset);
        scratch_[i].color = kColor;
    }
    context.DrawGeometry(nullptr, scratch_, triangles_);
}

engine::Rect RodShadow::bounds() const {
    if (outline_.empty()) {
        return {};
    }
    const engine::Affine2 toWorld = engine::Affine2::LocalToWorld(transform());
    Vector2 lo = toWorld.Apply(outline_.front()) + kOffset;
    Vector2 hi = lo;
    // Includes the offset, to match what Render draws.
    for (const Vector2& local : outline_) {
        const Vector2 p = toWorld.Apply(local) + kOffset;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return engine::Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

}  // namespace game
