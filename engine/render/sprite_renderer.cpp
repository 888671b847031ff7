/*
 * Draws a sprite as a textured quad and reports its world-space bounds. Render and bounds() both
 * start from LocalCorners, which applies the flips, and then differ in the matrix: Render goes on
 * to screen space through the camera, while bounds() stops at world space and needs no camera.
 */
#include "engine/render/sprite_renderer.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/render/affine2.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_context.hpp"

namespace engine {
namespace {

// Corners of the sprite in its object's space: lower-left, lower-right, upper-right,
// upper-left. A flip mirrors the quad about the pivot.
void LocalCorners(const Sprite& sprite, bool flipX, bool flipY, Vector2 out[4]) {
    // Bounds are relative to the pivot, so negating a coordinate mirrors about it: x from -1 to 3
    // becomes 1 to -3. The corner order stays the same, so the image flips with the quad.
    Rect b = sprite.bounds();
    float sx = flipX ? -1.0f : 1.0f;
    float sy = flipY ? -1.0f : 1.0f;
    out[0] = {b.xMin() * sx, b.yMin() * sy};
    out[1] = {b.xMax() * sx, b.yMin() * sy};
    out[2] = {b.xMax() * sx, b.yMax() * sy};
    out[3] = {b.xMin() * sx, b.yMax() * sy};
}

}  // namespace

void SpriteRenderer::Render(RenderContext& context) {
    if (!sprite_ || !context.camera()) return;
    Affine2 toScreen = context.camera()->WorldToScreenMatrix() * Affine2::LocalToWorld(transform());
    Vector2 corners[4];
    LocalCorners(*sprite_, flipX_, flipY_, corners);
    for (Vector2& corner : corners) corner = toScreen.Apply(corner);
    context.DrawTexturedQuad(sprite_->texture().get(), corners, sprite_->uvRect(),
                             Multiply(color_, EffectiveColor()));
}

Rect SpriteRenderer::bounds() const {
    if (!sprite_) return {};
    Affine2 toWorld = Affine2::LocalToWorld(transform());
    Vector2 corners[4];
    LocalCorners(*sprite_, flipX_, flipY_, corners);
    // Starts from a real corner, since starting at zero would stretch the box to the world origin.
    Vector2 lo = toWorld.Apply(corners[0]);
    Vector2 hi = lo;
    for (Vector2 corner : corners) {
        Vector2 p = toWorld.Apply(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

void SpriteRenderer::Describe(nlohmann::json& fields) const {
    Renderer::Describe(fields);
    fields["sprite"] = sprite_ ? sprite_->name() : "";
    fields["color"] = {color_.r, color_.g, color_.b, color_.a};
    // Written only when set, so a missing key means not flipped.
    if (flipX_) fields["flipX"] = true;
    if (flipY_) fields["flipY"] = true;
}

}  // namespace engine
