#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/image_fill.hpp"
#include "engine/render/text/text_style.hpp"

namespace engine {

class Camera;
class GeometryBatch;
class LayerCache;
struct FrameDrawStats;
class Sprite;
class TextRenderer;
class Texture;

// A corner of a triangle: screen pixels (lower-left origin, y up), a colour multiplied with the
// texture, and texture coordinates (0..1, v up from the bottom of the texture).
struct RenderVertex {
    Vector2 position;
    Color color = Color::white();
    Vector2 uv;
};

// What renderers and overlay hooks draw through. Every position is in screen pixels with the
// origin at the lower-left corner of the game's screen; WorldToScreen maps world points through
// the camera being drawn (in the overlay pass, the main camera). Consecutive draws with the same
// texture are merged into one submission, so interleaving textures costs draw calls.
class RenderContext {
public:
    // The renderer drawn on and where the game's screen lies in its output; its definition is
    // the engine's own (render_context_native.hpp).
    struct Native;

    explicit RenderContext(const Native& target);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    Native& native() const { return *native_; }
    int screenWidth() const;
    int screenHeight() const;
    // The camera being drawn, or in the overlay pass the main camera; may be null.
    Camera* camera() const { return camera_; }
    void setCamera(Camera* camera) { camera_ = camera; }

    Vector2 WorldToScreen(Vector3 world) const;
    Vector2 ScreenToWorld(Vector2 screen) const;
    // Screen pixels per world unit through the current camera (1 without one).
    float pixelsPerUnit() const;

    // Triangles as index triples into vertices. Texture coordinates are clamped to 0..1; a null
    // texture draws plain colour.
    void DrawGeometry(Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices);
    void FillRect(Rect rect, Color color);
    // Corners in order round the quad.
    void FillQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color);
    void FillConvexPolygon(std::span<const Vector2> points, Color color);
    void FillCircle(Vector2 centre, float radius, Color color);
    void DrawLine(Vector2 a, Vector2 b, Color color, float width = 1.0f);
    void DrawPolyline(std::span<const Vector2> points, Color color, bool closed, float width = 1.0f);
    void DrawCircle(Vector2 centre, float radius, Color color, float width = 1.0f);
    // The same outlines with world points, through the current camera; width stays in pixels.
    void DrawWorldLine(Vector2 a, Vector2 b, Color color, float width = 1.0f);
    void DrawWorldPolyline(std::span<const Vector2> points, Color color, bool closed, float width = 1.0f);

    // A texture region on a quad given by its four corners (lower-left, lower-right, upper-right,
    // upper-left); uv is the region in texture coordinates (v up).
    void DrawTexturedQuad(Texture* texture, const Vector2 corners[4], Rect uv, Color tint);
    // A sprite with its pivot at `pivot`, scaled to `size` pixels and turned counter-clockwise.
    void DrawSprite(const Sprite& sprite, Vector2 pivot, Vector2 size, float rotationDegrees, Color tint,
                    bool flipX = false, bool flipY = false);
    // A sprite stretched over a screen rectangle, partly shown by `fill`; without a sprite,
    // a plain rectangle of the colour.
    void DrawImage(const Sprite* sprite, Rect rect, Color tint, const ImageFill& fill = {});

    // Text laid out in a screen rectangle, turned counter-clockwise about its centre. Repeated
    // draws of the same text and style are cheap.
    void DrawText(std::string_view utf8, const TextStyle& style, Rect rect, float rotationDegrees = 0.0f);
    // Width and height of the laid-out text; wrapWidth is used when style.wrap is set.
    Vector2 MeasureText(std::string_view utf8, const TextStyle& style, float wrapWidth = 0.0f);

    // Covers the whole screen except a round hole (the iris of a scene opening).
    void DrawIris(Vector2 centre, float radius, Color color);

    // Restricts drawing to a screen rectangle (intersected with any enclosing one).
    void PushClip(Rect rect);
    void PopClip();

    // An opaque rectangle of one colour (screen pixels), replacing what is under it.
    void ReplaceRect(Rect rect, Color color);
    // The whole output, bars included, one opaque colour.
    void ClearOutput(Color color);

    // Between BeginFrame and EndFrame draws are kept and submitted together at the end, where
    // the bottom of the picture that did not change since the last frame comes from a kept
    // texture instead of being drawn again.
    void BeginFrame();
    void EndFrame();
    // What the last EndFrame submitted.
    const FrameDrawStats& lastFrameStats() const { return *stats_; }

    // Submits merged draws (outside a frame); call before drawing on the renderer directly.
    void Flush();
    int drawCallCount() const;
    void ResetDrawCallCount();

private:
    void ApplyClip();
    // Whether anything inside the bounds (screen pixels) could show within the current clip.
    bool VisibleIn(Rect bounds) const;

    std::unique_ptr<Native> native_;
    Camera* camera_ = nullptr;
    std::unique_ptr<GeometryBatch> batch_;
    std::unique_ptr<TextRenderer> text_;
    std::vector<Rect> clips_;
    std::unique_ptr<LayerCache> layers_;
    std::unique_ptr<FrameDrawStats> stats_;
};

}  // namespace engine
