#include "engine/render/mesh_renderer.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/render/affine2.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_filter.hpp"

namespace engine {

void MeshRenderer::Render(RenderContext& context) {
    auto* filter = gameObject().GetComponent<MeshFilter>();
    if (!filter || !filter->mesh() || !context.camera()) return;
    const Mesh& mesh = *filter->mesh();
    const auto& positions = mesh.vertices();
    const auto& uv = mesh.uv();
    const auto& colors = mesh.colors();
    Affine2 toScreen = context.camera()->WorldToScreenMatrix() * Affine2::LocalToWorld(transform());
    Color tint = EffectiveColor();
    scratch_.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        scratch_[i].position = toScreen.Apply(positions[i]);
        scratch_[i].uv = i < uv.size() ? uv[i] : Vector2::zero();
        scratch_[i].color = i < colors.size() ? Multiply(colors[i], tint) : tint;
    }
    context.DrawGeometry(EffectiveTexture().get(), scratch_, mesh.triangles());
}

Rect MeshRenderer::bounds() const {
    auto* filter = gameObject().GetComponent<MeshFilter>();
    if (!filter || !filter->mesh() || filter->mesh()->vertices().empty()) return {};
    Affine2 toWorld = Affine2::LocalToWorld(transform());
    Vector2 lo = toWorld.Apply(filter->mesh()->vertices().front());
    Vector2 hi = lo;
    for (const Vector3& v : filter->mesh()->vertices()) {
        Vector2 p = toWorld.Apply(v);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

}  // namespace engine
