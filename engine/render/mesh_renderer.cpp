#include "engine/render/mesh_renderer.hpp"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/render/affine2.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_filter.hpp"

namespace engine {
namespace {

// Rasterised triangles end in a hard, stepped edge. A strip one pixel wide round the outline, its
// outer side clear, blends the outline into what lies behind on every renderer, whatever the
// piece's angle: a cut piece's edges stay smooth as it turns.
void AddSoftRim(std::vector<RenderVertex>& vertices, std::vector<int>& indices) {
    const int count = static_cast<int>(vertices.size());
    // Outline edges belong to one triangle only; each is kept with the corner opposite it.
    std::map<std::pair<int, int>, std::pair<int, int>> edges;  // (low, high) -> (uses, opposite)
    std::map<std::pair<int, int>, std::pair<int, int>> directed;
    const size_t triangleEnd = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < triangleEnd; i += 3) {
        const int t[3] = {indices[i], indices[i + 1], indices[i + 2]};
        bool valid = true;
        for (int k : t) valid = valid && k >= 0 && k < count;
        if (!valid) continue;
        for (int e = 0; e < 3; ++e) {
            const int a = t[e], b = t[(e + 1) % 3], c = t[(e + 2) % 3];
            auto& entry = edges[{std::min(a, b), std::max(a, b)}];
            ++entry.first;
            entry.second = c;
            directed[{std::min(a, b), std::max(a, b)}] = {a, b};
        }
    }
    std::map<int, Vector2> normals;
    std::vector<std::pair<int, int>> outline;
    for (const auto& [key, use] : edges) {
        if (use.first != 1) continue;
        const auto [a, b] = directed[key];
        const Vector2 pa = vertices[a].position, pb = vertices[b].position,
                      pc = vertices[use.second].position;
        Vector2 along = pb - pa;
        if (along.sqrMagnitude() < 1e-6f) continue;
        Vector2 normal = Vector2(-along.y, along.x).normalized();
        if (Vector2::Dot(normal, pc - pa) > 0.0f) normal = -normal;
        normals[a] += normal;
        normals[b] += normal;
        outline.emplace_back(a, b);
    }
    if (outline.empty()) return;
    std::map<int, int> rim;
    for (auto& [index, normal] : normals) {
        const float length = normal.magnitude();
        // A sharp corner's summed normal is short; a pixel out along each side keeps the rim thin.
        Vector2 out = length > 1e-4f ? normal / length : Vector2::zero();
        const float cosHalf = std::clamp(length * 0.5f, 0.5f, 1.0f);
        RenderVertex outer = vertices[index];
        outer.position += out * (1.0f / cosHalf);
        outer.color.a = 0.0f;
        rim[index] = static_cast<int>(vertices.size());
        vertices.push_back(outer);
    }
    for (const auto& [a, b] : outline) indices.insert(indices.end(), {a, b, rim[b], a, rim[b], rim[a]});
}

}  // namespace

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
    const std::vector<int>& triangles = mesh.triangles();
    indexScratch_.assign(triangles.begin(), triangles.end());
    AddSoftRim(scratch_, indexScratch_);
    context.DrawGeometry(EffectiveTexture().get(), scratch_, indexScratch_);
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
