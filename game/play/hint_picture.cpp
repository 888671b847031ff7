/*
 * Draws a hint's cut lines in screen space from world points: a glow, marching dashes over it and
 * a dot at either end. Awake loads the three sprites and OnEnable notes the time. Draw turns the
 * time since then into the revealed share of the lines and the shift of the dashes, and hands both
 * to DrawLine for each line. No progress is stored per line, so they all advance together.
 */
#include "game/play/hint_picture.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"

namespace game {
namespace {

engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float t) {
    return a + (b - a) * t;
}

// A sprite stretched between two screen points, `thickness` pixels across.
void Band(engine::RenderContext& context, const engine::Sprite& sprite, engine::Vector2 a, engine::Vector2 b,
          float thickness, engine::Color tint) {
    engine::Vector2 along = b - a;
    // Coinciding points have no direction to build a width from.
    if (along.magnitude() <= 0.0f) return;
    // Half the thickness goes to each side of the line, at right angles to it.
    const engine::Vector2 side = engine::Vector2(-along.y, along.x).normalized() * (thickness * 0.5f);
    const engine::Vector2 corners[4] = {a - side, b - side, b + side, a + side};
    context.DrawTexturedQuad(sprite.texture().get(), corners, sprite.uvRect(), tint);
}

}  // namespace

void HintPicture::Awake() {
    Graphic::Awake();
    // The picture lies over the stage, so it must not take the touches meant for what is below.
    setRaycastTarget(false);
    dash_ = engine::Sprite::Load("art/hint_dash.svg");
    glow_ = engine::Sprite::Load("art/hint_glow.svg");
    dot_ = engine::Sprite::Load("art/hint_dot.svg");
}

void HintPicture::OnEnable() {
    // Unscaled time keeps the reveal and the march at the same pace when the game's time scale is
    // lowered.
    shownAt_ = engine::Time::unscaledTime();
}

void HintPicture::Draw(engine::RenderContext& context, const engine::ScreenQuad& quad) {
    const engine::Canvas* root = canvas();
    if (!root || !dash_ || !glow_ || !dot_) return;
    const float elapsed = std::max(0.0f, engine::Time::unscaledTime() - shownAt_);
    const float revealed = engine::Mathf::Clamp01(elapsed / kRevealSeconds);
    // The pattern repeats every 2.2 units, so wrapping there shows no jump: after 2 seconds the
    // shift is 4.0 - 2.2 = 1.8.
    const float march = std::fmod(elapsed * kMarchSpeed, kDashLength + kDashGap);
    for (const HintLine& line : lines) DrawLine(context, *root, line, revealed, march, quad.color);
}

void HintPicture::DrawLine(engine::RenderContext& context, const engine::Canvas& canvas, const HintLine& line,
                           float revealed, float march, engine::Color tint) const {
    const float length = (line.to - line.from).magnitude();
    const engine::Vector2 a = canvas.WorldToScreen({line.from.x, line.from.y, 0.0f});
    const engine::Vector2 b = canvas.WorldToScreen({line.to.x, line.to.y, 0.0f});
    // Guards the divisions by length below.
    if (length <= 0.0f) return;
    // Measures the camera's zoom along this line, so thicknesses given in world units keep their
    // proportion to the stage.
    const float pixelsPerUnit = (b - a).magnitude() / length;
    const engine::Vector2 end = Lerp(a, b, revealed);

    // Drawn before the dashes so that they lie on top of the glow.
    Band(context, *glow_, a, end, kGlowThickness * pixelsPerUnit, tint);
    // Dashes enter at the start and leave at the end, cut short where the line stops.
    const float shown = length * revealed;
    // Begins one dash before the line so that a dash can slide in: a march of 0.5 gives a first
    // dash from -0.9 to 0.5, cut to 0 to 0.5, and the next starts at 1.3.
    for (float start = march - kDashLength; start < shown; start += kDashLength + kDashGap) {
        const float from = std::max(0.0f, start);
        const float to = std::min(shown, start + kDashLength);
        // Drops slivers at the ends as well as dashes that lie wholly before the start.
        if (to - from <= 0.05f) continue;
        Band(context, *dash_, Lerp(a, b, from / length), Lerp(a, b, to / length),
             kDashThickness * pixelsPerUnit, tint);
    }
    const engine::Vector2 dot{kDotSize * pixelsPerUnit, kDotSize * pixelsPerUnit};
    context.DrawSprite(*dot_, a, dot, 0.0f, tint);
    // The end dot waits until the line has reached it, 0.45 seconds after showing.
    if (revealed >= 1.0f) context.DrawSprite(*dot_, b, dot, 0.0f, tint);
}

void HintPicture::Describe(nlohmann::json& fields) const {
    Graphic::Describe(fields);
    nlohmann::json out = nlohmann::json::array();
    for (const HintLine& line : lines) out.push_back({line.from.x, line.from.y, line.to.x, line.to.y});
    fields["lines"] = out;
}

}  // namespace game
