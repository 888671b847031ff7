/*
 * Turns a label into one DrawText call. Draw scales the font size to the screen, splits the anchor
 * into horizontal and vertical alignment, and draws into the quad's bounds, or into an upright
 * rectangle with an angle when the element is turned.
 */
#include "engine/ui/text.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/text/text_style.hpp"

namespace engine {

void Text::Draw(RenderContext& context, const ScreenQuad& quad) {
    if (text_.empty()) return;
    // Relies on TextAnchor listing three rows of left, centre, right: MiddleRight is 5, so column
    // 2 and row 1. Reordering the enum would break this.
    int column = static_cast<int>(alignment_) % 3;
    int row = static_cast<int>(alignment_) / 3;
    TextStyle style;
    style.font = font_;
    // Never below 1, however small the canvas is scaled: 24 at a scale of 1.5 gives 36, and at
    // 0.01 gives 1 instead of 0.
    style.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * quad.unitScale)));
    style.color = quad.color;
    style.horizontal = column == 0   ? HorizontalAlign::Left
                       : column == 1 ? HorizontalAlign::Center
                                     : HorizontalAlign::Right;
    style.vertical = row == 0 ? VerticalAlign::Top : row == 1 ? VerticalAlign::Middle : VerticalAlign::Bottom;
    style.wrap = wrap_;
    style.lineSpacing = lineSpacing_;
    if (quad.axisAligned) {
        context.DrawText(text_, style, quad.bounds);
        return;
    }
    // A turned label is laid out in its own upright rectangle, centred where the element is.
    const Vector2 across = quad.corners[1] - quad.corners[0];
    const Vector2 up = quad.corners[3] - quad.corners[0];
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre at any angle.
    const Vector2 centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
    const float width = across.magnitude(), height = up.magnitude();
    const Rect upright(centre.x - width * 0.5f, centre.y - height * 0.5f, width, height);
    context.DrawText(text_, style, upright, std::atan2(across.y, across.x) * Mathf::Rad2Deg);
}

void Text::Describe(nlohmann::json& fields) const {
    Graphic::Describe(fields);
    fields["text"] = text_;
    fields["fontSize"] = fontSize_;
}

}  // namespace engine
