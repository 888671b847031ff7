/*
 * Works out where an element's rectangle lands on the screen and in what colour. ScreenQuad::Of
 * sends the world corners through the canvas and derives bounds, axis alignment and scale from the
 * results; ComputeScreenQuad then adds the colour. Contains tests a point against the finished
 * quad. The graphic stores no quad, so one describes the element only as it stood when computed.
 */
#include "engine/ui/graphic.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

bool ScreenQuad::Contains(Vector2 p) const {
    // Inside a convex quad, the point is on the same side of every edge; a mirrored element
    // winds the other way, so either sign counts as long as it is the same for all four.
    bool anyPositive = false;
    bool anyNegative = false;
    for (size_t i = 0; i < corners.size(); ++i) {
        Vector2 a = corners[i];
        Vector2 b = corners[(i + 1) % corners.size()];
        // Zero means the point lies on the edge's line and sets neither flag, so a point on the
        // border counts as inside.
        float side = Vector2::Cross(b - a, p - a);
        anyPositive = anyPositive || side > 0.0f;
        anyNegative = anyNegative || side < 0.0f;
    }
    // A quad squashed to a line or a point can give zero for every edge; the bounds check turns it
    // away.
    return !(anyPositive && anyNegative) && bounds.width > 0.0f && bounds.height > 0.0f;
}

void Graphic::Awake() {
    RectTransform::Of(gameObject());
}

RectTransform& Graphic::rectTransform() {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
    return Canvas::RootOf(gameObject());
}

ScreenQuad ScreenQuad::Of(const Canvas& canvas, const RectTransform& rect) {
    ScreenQuad quad;
    std::array<Vector3, 4> world = rect.GetWorldCorners();
    for (size_t i = 0; i < world.size(); ++i) quad.corners[i] = canvas.WorldToScreen(world[i]);
    float xMin = quad.corners[0].x, xMax = xMin, yMin = quad.corners[0].y, yMax = yMin;
    for (Vector2 c : quad.corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    quad.bounds = Rect::MinMax(xMin, yMin, xMax, yMax);
    constexpr float kTolerance = 1e-3f;
    // The first two tests want a level bottom edge and an upright left edge, within a thousandth
    // of a pixel. The last two rule out mirrored and half-turned elements: their edges are
    // parallel to the screen too, but corner 0 is no longer the lower left.
    quad.axisAligned = std::fabs(quad.corners[0].y - quad.corners[1].y) < kTolerance &&
                       std::fabs(quad.corners[0].x - quad.corners[3].x) < kTolerance &&
                       quad.corners[1].x >= quad.corners[0].x && quad.corners[3].y >= quad.corners[0].y;
    float height = rect.rect().height;
    // The left edge's length on screen over the height in units, so turning the element does not
    // change it: 50 units shown 100 pixels long give 2. Without a height there is nothing to
    // divide by, and the canvas scale stands in.
    quad.unitScale =
        height > 0.0f ? Vector2::Distance(quad.corners[0], quad.corners[3]) / height : canvas.scaleFactor();
    return quad;
}

ScreenQuad Graphic::ComputeScreenQuad(const Canvas& canvas, float groupAlpha) {
    ScreenQuad quad = ScreenQuad::Of(canvas, rectTransform());
    // The group's opacity touches alpha only: 0.5 with a white tint in a group at 0.5 gives 0.25.
    quad.color = {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b,
                  color_.a * tint_.a * groupAlpha};
    return quad;
}

void Graphic::Describe(nlohmann::json& fields) const {
    fields["color"] = {color_.r, color_.g, color_.b, color_.a};
    fields["raycastTarget"] = raycastTarget_;
}

}  // namespace engine
