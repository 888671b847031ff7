/*
 * Builds sprites from a texture and a pixel region, and converts that region to world-sized bounds
 * or to texture fractions. Both factories end in the constructor, which replaces a null texture or
 * a scale that is not positive, so bounds() can divide by the scale unchecked.
 */
#include "engine/render/sprite.hpp"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect region, Vector2 pivot, float pixelsPerUnit,
               std::string name)
    : texture_(texture ? std::move(texture) : Texture::Placeholder()),
      region_(region),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f),
      name_(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::Load(const std::string& name, float pixelsPerUnit, Vector2 pivot) {
    auto texture = Texture::Load(name);
    Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return std::make_shared<Sprite>(texture, whole, pivot, pixelsPerUnit, name);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect region, Vector2 pivot,
                                       float pixelsPerUnit) {
    // The name is read first because the next line moves the texture away.
    std::string name = texture ? texture->name() : std::string();
    return std::make_shared<Sprite>(std::move(texture), region, pivot, pixelsPerUnit, std::move(name));
}

// A 200 by 100 region at 100 pixels per unit with a centred pivot gives {-1, -0.5, 2, 1}.
Rect Sprite::bounds() const {
    float w = region_.width / pixelsPerUnit_;
    float h = region_.height / pixelsPerUnit_;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Rect Sprite::uvRect() const {
    float w = static_cast<float>(texture_->width());
    float h = static_cast<float>(texture_->height());
    return {region_.x / w, region_.y / h, region_.width / w, region_.height / h};
}

}  // namespace engine
