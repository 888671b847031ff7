/*
 * Draws the element's sprite or plain colour into the quad it is handed, choosing between an
 * upright path that supports partial fills and a turned path that does not.
 */
#include "engine/ui/image.hpp"

#include <nlohmann/json.hpp>

#include "engine/math/mathf.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

void Image::setFillAmount(float amount) {
    // Keeps the amount between 0 and 1, so 1.5 is stored as 1.
    fill_.amount = Mathf::Clamp01(amount);
}

void Image::Draw(RenderContext& context, const ScreenQuad& quad) {
    const bool filled = type_ == Type::Filled && fill_.method != ImageFill::Method::None;
    // Returns before the turned path too, so an empty fill shows nothing at any angle.
    if (filled && fill_.amount <= 0.0f) return;
    if (quad.axisAligned) {
        // A Simple image passes default fill settings, so a method or amount set earlier has no
        // effect on it.
        context.DrawImage(sprite_.get(), quad.bounds, quad.color, filled ? fill_ : ImageFill{});
        return;
    }
    // A turned element is drawn whole: partial fills are laid out on screen-aligned rectangles.
    if (sprite_) {
        context.DrawTexturedQuad(sprite_->texture().get(), quad.corners.data(), sprite_->uvRect(),
                                 quad.color);
    } else {
        context.FillQuad(quad.corners[0], quad.corners[1], quad.corners[2], quad.corners[3], quad.color);
    }
}

void Image::Describe(nlohmann::json& fields) const {
    Graphic::Describe(fields);
    if (sprite_) fields["sprite"] = sprite_->name();
    fields["imageType"] = type_ == Type::Simple ? "Simple" : "Filled";
    if (type_ == Type::Filled) fields["fillAmount"] = fill_.amount;
}

}  // namespace engine
