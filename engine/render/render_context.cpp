/*
 * Turns shapes, sprites, images and text given in screen pixels into coloured triangles in one
 * shared batch. Fills, lines, sprites, images and the iris end in DrawGeometry, which binds the
 * texture, drops meshes outside the clip and converts to output coordinates; text adds its glyph
 * quads to the batch itself. The clip stack serves both that visibility test and the batch's own
 * clip, so each PushClip needs its PopClip. BeginFrame empties the stack and starts the batch's
 * recording, and EndFrame passes the recorded commands to the layer cache, which draws them and
 * returns the frame's statistics.
 */
#include "engine/render/render_context.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/circle.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/geometry_batch.hpp"
#include "engine/render/layer_cache.hpp"
#include "engine/render/render_context_native.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/text/text_renderer.hpp"
#include "engine/render/texture_native.hpp"

namespace engine {
namespace {

// Maps 0..1 to 0..255 with rounding, so 0.5 becomes 127.5 and then 128. The first test is written
// as a negation so that NaN also ends at 0 and never reaches lround.
Uint8 ToByte(float channel) {
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    return static_cast<Uint8>(std::lround(channel * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// SDL refuses a whole call when any coordinate leaves 0..1 (NaN included).
float ClampUnit(float v) {
    // NaN fails the first comparison and becomes 0.
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// One segment for every two pixels of radius, within limits: radius 20 gives 10, raised to 16;
// radius 100 gives 50; from radius 192 on it stays at 96.
int CircleSegments(float radius) {
    return std::clamp(static_cast<int>(radius * 0.5f), 16, 96);
}

}  // namespace

RenderContext::RenderContext(const Native& target)
    : native_(std::make_unique<Native>(target)),
      batch_(std::make_unique<GeometryBatch>()),
      text_(std::make_unique<TextRenderer>()),
      layers_(std::make_unique<LayerCache>()),
      stats_(std::make_unique<FrameDrawStats>()) {
    // This mode governs SDL's own fills and lines; textures carry a blend mode of their own.
    SDL_SetRenderDrawBlendMode(native_->renderer, SDL_BLENDMODE_BLEND);
}

// Members are destroyed only after this body has run, so without the resets the layer cache and
// the text renderer would outlive the call to ReleaseRendererCopies.
RenderContext::~RenderContext() {
    layers_.reset();
    text_.reset();
    ReleaseRendererCopies(native_->renderer);
}

int RenderContext::screenWidth() const {
    return native_->screenArea.w;
}

int RenderContext::screenHeight() const {
    return native_->screenArea.h;
}

// Without a camera, world x and y are taken as screen pixels unchanged.
Vector2 RenderContext::WorldToScreen(Vector3 world) const {
    return camera_ ? Vector2(camera_->WorldToScreenPoint(world)) : Vector2(world);
}

Vector2 RenderContext::ScreenToWorld(Vector2 screen) const {
    return camera_ ? Vector2(camera_->ScreenToWorldPoint({screen.x, screen.y, 0})) : screen;
}

// The orthographic size is half the visible world height, so a viewport 720 pixels high with size
// 5 gives 720 / 10 = 72 pixels per unit. A size of zero or less falls back to 1, which also avoids
// the division by zero.
float RenderContext::pixelsPerUnit() const {
    if (!camera_ || camera_->orthographicSize() <= 0.0f) return 1.0f;
    return camera_->pixelRect().height / (2.0f * camera_->orthographicSize());
}

namespace {

// Texels per drawn pixel along a side, from the areas the triangles cover in the texture and on
// the screen; 1 when nothing is covered.
float Minification(const Texture& texture, std::span<const RenderVertex> vertices,
                   std::span<const int> indices) {
    const int count = static_cast<int>(vertices.size());
    // The cross product gives twice a triangle's area. The factor cancels in the ratio below, and
    // fabs makes the winding order irrelevant.
    auto twiceArea = [](Vector2 a, Vector2 b, Vector2 c) {
        return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    };
    float screen = 0.0f, texels = 0.0f;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Leaves out the same triangles that DrawGeometry leaves out, so a bad index is neither
        // read nor measured.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        screen += twiceArea(vertices[a].position, vertices[b].position, vertices[c].position);
        texels += twiceArea(vertices[a].uv, vertices[b].uv, vertices[c].uv);
    }
    // Texture coordinates are fractions of the texture, so their area is scaled to texels here. A
    // whole 512 by 512 texture on a 128 by 128 quad gives 524288 / 32768 = 16, and the square root
    // turns that into 4 texels per pixel along a side.
    texels *= static_cast<float>(texture.width()) * static_cast<float>(texture.height());
    return screen > 0.0f && texels > 0.0f ? std::sqrt(texels / screen) : 1.0f;
}

}  // namespace

void RenderContext::DrawGeometry(Texture* texture, std::span<const RenderVertex> vertices,
                                 std::span<const int> indices) {
    if (vertices.empty() || indices.size() < 3) return;
    SDL_Texture* bound =
        texture ? BindTexture(*texture, native_->renderer, Minification(*texture, vertices, indices))
                : nullptr;
    // A texture that cannot be bound draws nothing; going on with a null texture would paint the
    // mesh in plain colour.
    if (texture && !bound) return;
    // Nothing of it would show: a grid scrolled out of view costs nothing.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const RenderVertex& v : vertices) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    // The test takes the bounding box of the whole mesh, so a mesh that is partly in view is
    // submitted with all its valid triangles.
    if (!VisibleIn(Rect::MinMax(x0, y0, x1, y1))) return;
    TextureKey key{bound, texture ? texture->native().serial : 0, texture ? texture->native().revision : 0};
    // The position of this mesh's first vertex in the shared batch. The caller's indices count
    // from 0, so it is added to each of them below.
    int base = batch_->Begin(native_->renderer, key);
    for (const RenderVertex& v : vertices) {
        SDL_FPoint p = native_->ToOutput(v.position);
        // SDL counts texture rows from the top while RenderVertex has v rising from the bottom,
        // hence 1 - v.
        batch_->AddVertex({p, ToSdl(v.color), {ClampUnit(v.uv.x), ClampUnit(1.0f - v.uv.y)}});
    }
    int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A bad index would reach into another mesh's vertices in the shared batch.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        batch_->AddTriangle(base + a, base + b, base + c);
    }
}

// Splits the quad along the diagonal from a to c into abc and acd, which is why the corners must
// go round the outline in order.
void RenderContext::FillQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color) {
    const RenderVertex vertices[4] = {{a, color, {}}, {b, color, {}}, {c, color, {}}, {d, color, {}}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(nullptr, vertices, kIndices);
}

void RenderContext::FillRect(Rect rect, Color color) {
    FillQuad(rect.min(), {rect.xMax(), rect.y}, rect.max(), {rect.x, rect.yMax()}, color);
}

// Builds a fan from the first point: five points give (0,1,2), (0,2,3) and (0,3,4). In an outline
// with a dent, these triangles could cover area outside it, so the points must form a convex
// shape. Fewer than three points draw nothing.
void RenderContext::FillConvexPolygon(std::span<const Vector2> points, Color color) {
    if (points.size() < 3) return;
    std::vector<RenderVertex> vertices;
    vertices.reserve(points.size());
    for (Vector2 p : points) vertices.push_back({p, color, {}});
    std::vector<int> indices;
    for (int k = 2; k < static_cast<int>(points.size()); ++k) indices.insert(indices.end(), {0, k - 1, k});
    DrawGeometry(nullptr, vertices, indices);
}

void RenderContext::FillCircle(Vector2 centre, float radius, Color color) {
    FillConvexPolygon(CirclePoints(centre, radius, CircleSegments(radius)), color);
}

void RenderContext::DrawLine(Vector2 a, Vector2 b, Color color, float width) {
    Vector2 along = (b - a).normalized();
    // A line whose ends coincide has no direction. Pointing it along x makes the caps below draw
    // it as a square dot.
    if (along == Vector2::zero()) along = {1, 0};
    // Widths below one pixel are raised to 1. A line of width 4 from (0,0) to (10,0) has half = 2
    // and, with its caps, covers x from -2 to 12 and y from -2 to 2.
    float half = std::max(width, 1.0f) * 0.5f;
    Vector2 side = Vector2(-along.y, along.x) * half;
    // Square caps, so the segments of a polyline meet without notches.
    Vector2 cap = along * half;
    FillQuad(a - cap - side, b + cap - side, b + cap + side, a - cap + side, color);
}

void RenderContext::DrawPolyline(std::span<const Vector2> points, Color color, bool closed, float width) {
    for (size_t i = 0; i + 1 < points.size(); ++i) DrawLine(points[i], points[i + 1], color, width);
    // With only two points, the closing edge would retrace the single segment, so at least three
    // are needed.
    if (closed && points.size() > 2) DrawLine(points.back(), points.front(), color, width);
}

void RenderContext::DrawCircle(Vector2 centre, float radius, Color color, float width) {
    DrawPolyline(CirclePoints(centre, radius, CircleSegments(radius)), color, true, width);
}

void RenderContext::DrawWorldLine(Vector2 a, Vector2 b, Color color, float width) {
    DrawLine(WorldToScreen(a), WorldToScreen(b), color, width);
}

void RenderContext::DrawWorldPolyline(std::span<const Vector2> points, Color color, bool closed,
                                      float width) {
    std::vector<Vector2> screen;
    screen.reserve(points.size());
    for (Vector2 p : points) screen.push_back(WorldToScreen(p));
    DrawPolyline(screen, color, closed, width);
}

void RenderContext::DrawTexturedQuad(Texture* texture, const Vector2 corners[4], Rect uv, Color tint) {
    const RenderVertex vertices[4] = {{corners[0], tint, uv.min()},
                                      {corners[1], tint, {uv.xMax(), uv.y}},
                                      {corners[2], tint, uv.max()},
                                      {corners[3], tint, {uv.x, uv.yMax()}}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(texture, vertices, kIndices);
}

void RenderContext::DrawSprite(const Sprite& sprite, Vector2 pivot, Vector2 size, float rotationDegrees,
                               Color tint, bool flipX, bool flipY) {
    float radians = rotationDegrees * Mathf::Deg2Rad;
    // right and up are the turned sides of the quad at full size, and a flip reverses one of them.
    // Stepping back from the pivot by its fraction of each side gives the first corner, so the
    // pivot stays in place under turns and flips. With size 100 by 50, pivot (0.5, 0) and no turn,
    // the origin lies 50 pixels left of the pivot; with flipX it lies 50 to the right and the quad
    // runs leftwards.
    Vector2 right = Vector2(std::cos(radians), std::sin(radians)) * (flipX ? -size.x : size.x);
    Vector2 up = Vector2(-std::sin(radians), std::cos(radians)) * (flipY ? -size.y : size.y);
    Vector2 p = sprite.pivot();
    Vector2 origin = pivot - right * p.x - up * p.y;
    const Vector2 corners[4] = {origin, origin + right, origin + right + up, origin + up};
    DrawTexturedQuad(sprite.texture().get(), corners, sprite.uvRect(), tint);
}

void RenderContext::DrawImage(const Sprite* sprite, Rect rect, Color tint, const ImageFill& fill) {
    Texture* texture = sprite ? sprite->texture().get() : nullptr;
    Rect uv = sprite ? sprite->uvRect() : Rect(0, 0, 1, 1);
    float amount = Mathf::Clamp01(fill.amount);
    using Method = ImageFill::Method;
    using Origin = ImageFill::Origin;
    // Method None ignores the amount, so an unfilled image with amount 0 is still drawn whole.
    if (fill.method != Method::None && amount <= 0.0f) return;
    // Points are placed in the unit square of the image, then mapped to the rectangle and the
    // sprite's region alike.
    auto vertexAt = [&](Vector2 unit) -> RenderVertex {
        return {{rect.x + unit.x * rect.width, rect.y + unit.y * rect.height},
                tint,
                {uv.x + unit.x * uv.width, uv.y + unit.y * uv.height}};
    };
    // A complete radial fill is just the full rectangle, so it takes the quad path with part left
    // at the whole unit square.
    if (fill.method != Method::Radial360 || amount >= 1.0f) {
        Rect part(0, 0, 1, 1);
        // The strip cuts position and texture region alike, so the image is cropped and not
        // squeezed. Horizontal from the right with amount 0.25 keeps x from 0.75 to 1 of both.
        if (fill.method == Method::Horizontal) {
            part = fill.origin == Origin::Right ? Rect(1 - amount, 0, amount, 1) : Rect(0, 0, amount, 1);
        } else if (fill.method == Method::Vertical) {
            part = fill.origin == Origin::Top ? Rect(0, 1 - amount, 1, amount) : Rect(0, 0, 1, amount);
        }
        const RenderVertex vertices[4] = {vertexAt(part.min()), vertexAt({part.xMax(), part.y}),
                                          vertexAt(part.max()), vertexAt({part.x, part.yMax()})};
        static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
        DrawGeometry(texture, vertices, kIndices);
        return;
    }
    // A sweep from the origin edge's midpoint, as a fan from the centre through the square's
    // corners that the sweep passes.
    float start = 0.0f;
    // Start angles run counter-clockwise from the positive x axis with y up, so the bottom
    // midpoint is at -90 degrees.
    switch (fill.origin) {
        case Origin::Bottom:
            start = -0.5f * Mathf::PI;
            break;
        case Origin::Right:
            start = 0.0f;
            break;
        case Origin::Top:
            start = 0.5f * Mathf::PI;
            break;
        case Origin::Left:
            start = Mathf::PI;
            break;
    }
    float direction = fill.clockwise ? -1.0f : 1.0f;
    float sweep = amount * 2.0f * Mathf::PI;
    // Finds where a ray from the centre leaves the unit square by stretching its larger component
    // to 0.5: 0 degrees gives (1, 0.5) and 45 degrees gives (1, 1). Angles belong to the unit
    // square, so on an oblong rectangle the sweep is stretched with it.
    auto onSquare = [](float angle) {
        Vector2 d(std::cos(angle), std::sin(angle));
        float scale = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
        return Vector2(0.5f + d.x * scale, 0.5f + d.y * scale);
    };
    std::vector<float> offsets{0.0f};
    for (int k = 0; k < 4; ++k) {
        float corner = Mathf::PI * (0.25f + 0.5f * static_cast<float>(k));
        // How far the sweep travels from its start before meeting this corner. Adding two full
        // turns keeps the value positive, since fmod keeps the sign of its argument. Clockwise
        // from the bottom, the corner at 225 degrees gives -315 + 720 = 405, which wraps to 45.
        // With amount 0.5 the sweep is 180 degrees, so only the corners at offsets 45 and 135 are
        // kept.
        float offset = std::fmod((corner - start) * direction + 4.0f * Mathf::PI, 2.0f * Mathf::PI);
        if (offset > 0.0f && offset < sweep) offsets.push_back(offset);
    }
    std::sort(offsets.begin(), offsets.end());
    // The kept corners all lie before the end of the sweep, so appending it last preserves the
    // order. In the example the offsets 0, 45, 135 and 180 make three triangles round the centre.
    offsets.push_back(sweep);
    std::vector<RenderVertex> vertices{vertexAt({0.5f, 0.5f})};
    for (float offset : offsets) vertices.push_back(vertexAt(onSquare(start + direction * offset)));
    std::vector<int> indices;
    for (int k = 2; k < static_cast<int>(vertices.size()); ++k) indices.insert(indices.end(), {0, k - 1, k});
    DrawGeometry(texture, vertices, indices);
}

void RenderContext::DrawText(std::string_view utf8, const TextStyle& style, Rect rect,
                             float rotationDegrees) {
    const TextLayout& layout = text_->Layout(utf8, style, rect.width);
    if (layout.glyphs.empty()) return;
    float top = rect.yMax();
    if (style.vertical == VerticalAlign::Middle) top = rect.center().y + layout.height * 0.5f;
    if (style.vertical == VerticalAlign::Bottom) top = rect.y + layout.height;
    top = std::round(top);
    SDL_Color color = ToSdl(style.color);
    float page = static_cast<float>(GlyphAtlas::kPageSize);
    // Glyphs are laid out upright in rect and then turned about its centre.
    const Vector2 pivot = rect.center();
    const float radians = rotationDegrees * Mathf::Deg2Rad;
    const float cosA = std::cos(radians), sinA = std::sin(radians);
    auto turn = [&](Vector2 p) {
        // Upright text skips the trigonometry, so its rounded positions pass through unchanged.
        if (rotationDegrees == 0.0f) return p;
        const Vector2 d = p - pivot;
        return Vector2(pivot.x + d.x * cosA - d.y * sinA, pivot.y + d.x * sinA + d.y * cosA);
    };
    for (const TextLayout::Placed& placed : layout.glyphs) {
        float lineWidth = layout.lineWidths[placed.line];
        float left = rect.x;
        if (style.horizontal == HorizontalAlign::Center) left = rect.center().x - lineWidth * 0.5f;
        if (style.horizontal == HorizontalAlign::Right) left = rect.xMax() - lineWidth;
        left = std::round(left);
        SDL_Texture* texture = BindTexture(*placed.glyph->page, native_->renderer);
        // A page that cannot be bound ends the whole text; glyphs already added stay in the batch.
        if (!texture) return;
        const Texture::Native& pageNative = placed.glyph->page->native();
        // Begin is called for each glyph because glyphs of one text can lie on different pages.
        // The base it returns belongs to this glyph's four vertices only.
        int base = batch_->Begin(native_->renderer, {texture, pageNative.serial, pageNative.revision});
        const SDL_Rect& cell = placed.glyph->cell;
        const Vector2 topLeft(left + placed.x, top - placed.y);
        const float w = static_cast<float>(cell.w), h = static_cast<float>(cell.h);
        // Cell coordinates count from the top of the page, as SDL expects, so v is not flipped
        // here as it is in DrawGeometry. v0 goes with the glyph's upper corners and v1 with the
        // lower ones.
        float u0 = static_cast<float>(cell.x) / page, v0 = static_cast<float>(cell.y) / page;
        float u1 = static_cast<float>(cell.x + cell.w) / page,
              v1 = static_cast<float>(cell.y + cell.h) / page;
        batch_->AddVertex({native_->ToOutput(turn(topLeft)), color, {u0, v0}});
        batch_->AddVertex({native_->ToOutput(turn(topLeft + Vector2(w, 0))), color, {u1, v0}});
        batch_->AddVertex({native_->ToOutput(turn(topLeft + Vector2(w, -h))), color, {u1, v1}});
        batch_->AddVertex({native_->ToOutput(turn(topLeft + Vector2(0, -h))), color, {u0, v1}});
        batch_->AddTriangle(base, base + 1, base + 2);
        batch_->AddTriangle(base, base + 2, base + 3);
    }
}

Vector2 RenderContext::MeasureText(std::string_view utf8, const TextStyle& style, float wrapWidth) {
    // Uses the same layout call as DrawText, so the result matches the drawn text when wrapWidth
    // equals the width of the rectangle drawn into.
    const TextLayout& layout = text_->Layout(utf8, style, wrapWidth);
    return {layout.width, layout.height};
}

void RenderContext::DrawIris(Vector2 centre, float radius, Color color) {
    float w = static_cast<float>(native_->screenArea.w);
    float h = static_cast<float>(native_->screenArea.h);
    // Distance from the centre to the farthest screen corner. A hole at least this large uncovers
    // the entire screen, so nothing is drawn; a radius of zero or less covers it completely.
    float reach = 0.0f;
    for (Vector2 corner : {Vector2(0, 0), Vector2(w, 0), Vector2(w, h), Vector2(0, h)}) {
        reach = std::max(reach, Vector2::Distance(corner, centre));
    }
    if (radius <= 0.0f) {
        FillRect({0, 0, w, h}, color);
        return;
    }
    if (radius >= reach) return;
    // Outside the hole's bounding square, four bands; between the square and the circle, short
    // quads from each point of the circle out to the square along its ray. Long slivers reaching
    // far past the screen lost a band of pixels on the software renderer.
    FillRect(Rect::MinMax(0, 0, w, std::max(0.0f, centre.y - radius)), color);
    FillRect(Rect::MinMax(0, std::min(h, centre.y + radius), w, h), color);
    // The side bands fill only the height between the two full-width bands. Any overlap would
    // blend a translucent colour twice. On an 800 by 600 screen with the hole at (400, 300) and
    // radius 100, the full-width bands take y 0..200 and 400..600, and the side bands take x
    // 0..300 and 500..800 between them.
    const float bandLow = std::clamp(centre.y - radius, 0.0f, h),
                bandHigh = std::clamp(centre.y + radius, 0.0f, h);
    FillRect(Rect::MinMax(0, bandLow, std::clamp(centre.x - radius, 0.0f, w), bandHigh), color);
    FillRect(Rect::MinMax(std::clamp(centre.x + radius, 0.0f, w), bandLow, w, bandHigh), color);
    // A multiple of 8, so that points of the circle fall on the square's corners.
    const int segments = 8 * std::clamp(static_cast<int>(radius * 0.5f) / 8, 6, 20);
    // Vertices are stored in pairs, the circle's point at an even index and the square's at the
    // odd one after it, which the index arithmetic below relies on. Radius 300 gives 150 / 8 = 18
    // and so 144 segments; the limits are 48 and 160.
    std::vector<RenderVertex> vertices;
    vertices.reserve(2 * segments);
    for (Vector2 d : CirclePoints(Vector2::zero(), 1.0f, segments)) {
        // Stretches a unit direction until its larger component reaches 1. At 45 degrees this is
        // about 1.414, the square's corner; at 0 degrees it is 1, where circle and square touch
        // and the quad narrows to a point.
        const float toSquare = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
        vertices.push_back({centre + d * radius, color, {}});
        vertices.push_back({centre + d * (radius * toSquare), color, {}});
    }
    std::vector<int> indices;
    indices.reserve(6 * segments);
    for (int i = 0; i < segments; ++i) {
        int in0 = 2 * i, out0 = in0 + 1;
        // The modulo joins the last pair to the first and closes the ring.
        int in1 = 2 * ((i + 1) % segments), out1 = in1 + 1;
        indices.insert(indices.end(), {in0, out0, out1, in0, out1, in1});
    }
    DrawGeometry(nullptr, vertices, indices);
}

void RenderContext::PushClip(Rect rect) {
    if (!clips_.empty()) {
        const Rect& outer = clips_.back();
        float x0 = std::max(outer.x, rect.x), y0 = std::max(outer.y, rect.y);
        float x1 = std::min(outer.xMax(), rect.xMax()), y1 = std::min(outer.yMax(), rect.yMax());
        // For rectangles that do not meet, the inner maxima give an empty clip and not a negative
        // size: x 0..100 with 150..200 becomes 150..150.
        rect = Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }
    clips_.push_back(rect);
    ApplyClip();
}

void RenderContext::PopClip() {
    // Popping an empty stack is harmless: the clip is simply set to the whole screen again.
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void RenderContext::ApplyClip() {
    // Draws merged so far were made under the old clip, so they must leave the batch before the
    // clip changes.
    Flush();
    Rect r = clips_.empty() ? Rect(0, 0, static_cast<float>(native_->screenArea.w),
                                   static_cast<float>(native_->screenArea.h))
                            : clips_.back();
    // SDL rectangles start at their top-left corner with y down, so the corner to convert is the
    // left edge with the upper one, yMax.
    SDL_FPoint topLeft = native_->ToOutput({r.x, r.yMax()});
    SDL_Rect clip{static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
                  static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
    batch_->SetClip(native_->renderer, &clip);
}

bool RenderContext::VisibleIn(Rect bounds) const {
    Rect view = clips_.empty() ? Rect(0, 0, static_cast<float>(native_->screenArea.w),
                                      static_cast<float>(native_->screenArea.h))
                               : clips_.back();
    // A pixel of margin: a triangle's edge pixels reach half a pixel past its corners.
    return bounds.xMax() >= view.x - 1 && bounds.x <= view.xMax() + 1 && bounds.yMax() >= view.y - 1 &&
           bounds.y <= view.yMax() + 1;
}

void RenderContext::Flush() {
    batch_->Flush(native_->renderer);
}

void RenderContext::BeginFrame() {
    // Drops clips left over from the last frame. The null clip below takes in the whole output,
    // whereas ApplyClip with an empty stack limits drawing to the screen area.
    clips_.clear();
    batch_->BeginFrame(native_->renderer);
    batch_->SetClip(native_->renderer, nullptr);
}

void RenderContext::EndFrame() {
    // Recording has to end before the layer cache runs, since the cache works on the finished
    // command list together with the previous frame's.
    std::span<const DrawCommand> frame = batch_->EndFrame(native_->renderer);
    *stats_ = layers_->Draw(native_->renderer, native_->outputFormat, frame, batch_->previousFrame());
    // The cache submits these calls itself, so they are reported to the batch for drawCallCount to
    // include them.
    batch_->CountDrawCalls(stats_->drawCalls);
}

void RenderContext::ClearOutput(Color color) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(native_->renderer, &w, &h);
    SDL_Color c = ToSdl(color);
    c.a = 255;
    // Lifts the clip so that the fill also reaches the bars around the screen area. The stack in
    // clips_ is untouched, and its clip returns with the next PushClip or PopClip.
    batch_->SetClip(native_->renderer, nullptr);
    batch_->Fill(native_->renderer, {0, 0, w, h}, c);
}

void RenderContext::ReplaceRect(Rect rect, Color color) {
    // Rounds the edges and not the size, so rectangles that share an edge meet with neither gap
    // nor overlap. One from 10.4 to 20.6 covers 10 to 21, and a neighbour beginning at 20.6 begins
    // at 21.
    int x0 = static_cast<int>(std::lround(rect.x));
    int x1 = static_cast<int>(std::lround(rect.xMax()));
    int y0 = static_cast<int>(std::lround(rect.y));
    int y1 = static_cast<int>(std::lround(rect.yMax()));
    const SDL_Rect& area = native_->screenArea;
    SDL_Color c = ToSdl(color);
    c.a = 255;
    // Flips y into the output: in a screen area 600 high, a rectangle whose upper edge is at 100
    // starts 500 pixels below the area's top.
    batch_->Fill(native_->renderer, {area.x + x0, area.y + area.h - y1, x1 - x0, y1 - y0}, c);
}

int RenderContext::drawCallCount() const {
    return batch_->drawCalls();
}

void RenderContext::ResetDrawCallCount() {
    batch_->ResetDrawCalls();
}

}  // namespace engine
