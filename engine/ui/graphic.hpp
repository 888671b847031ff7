#pragma once

#include <array>

#include "engine/core/behaviour.hpp"
#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"

namespace engine {

class Canvas;
class RectTransform;

// Where a graphic lands on the screen this frame.
struct ScreenQuad {
    // Lower-left, lower-right, upper-right, upper-left, in screen pixels.
    std::array<Vector2, 4> corners;
    // The smallest screen rectangle holding the corners.
    Rect bounds;
    // No rotation: the corners are bounds' corners.
    bool axisAligned = true;
    // Screen pixels per UI unit of the element (canvas scale times the element's own scale).
    float unitScale = 1.0f;
    // The graphic's colour with its tint and the canvas groups' opacity applied.
    Color color;

    bool Contains(Vector2 screenPoint) const;
    // Where the canvas shows the rectangle, in white.
    static ScreenQuad Of(const Canvas& canvas, const RectTransform& rect);
};

// An element that a canvas draws over its RectTransform's rectangle and that can catch
// touches. Canvases draw their graphics parents first, siblings in order, so later ones lie
// on top and are hit first.
class Graphic : public Behaviour {
public:
    void Awake() override;

    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    // Whether the event system may pick this element as the target under the pointer.
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool target) { raycastTarget_ = target; }
    // A colour multiplied in at drawing time by a control showing its state (pressed,
    // disabled). It is kept apart from color so scripts that set color and the control's look
    // never overwrite each other.
    Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }

    RectTransform& rectTransform();
    // The outermost canvas above the element (the one that draws it), or null.
    Canvas* canvas() const;

    ScreenQuad ComputeScreenQuad(const Canvas& canvas, float groupAlpha);
    virtual void Draw(RenderContext& context, const ScreenQuad& quad) = 0;

    void Describe(nlohmann::json& fields) const override;

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace engine
