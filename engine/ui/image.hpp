#pragma once

#include <memory>

#include "engine/render/image_fill.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

class Sprite;

// A sprite stretched over the element's rectangle, tinted by its colour; without a sprite, a
// plain rectangle of the colour. A filled image shows only part of itself: a bar growing from
// one edge or a sector sweeping round from an edge, as far as fillAmount says.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Type type() const { return type_; }
    void setType(Type type) { type_ = type; }
    ImageFill::Method fillMethod() const { return fill_.method; }
    void setFillMethod(ImageFill::Method method) { fill_.method = method; }
    // 0 shows nothing, 1 the whole image. Only a Filled image uses it.
    float fillAmount() const { return fill_.amount; }
    void setFillAmount(float amount);
    ImageFill::Origin fillOrigin() const { return fill_.origin; }
    void setFillOrigin(ImageFill::Origin origin) { fill_.origin = origin; }
    bool fillClockwise() const { return fill_.clockwise; }
    void setFillClockwise(bool clockwise) { fill_.clockwise = clockwise; }

    void Draw(RenderContext& context, const ScreenQuad& quad) override;

    void Describe(nlohmann::json& fields) const override;

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    ImageFill fill_{ImageFill::Method::Radial360, 1.0f, ImageFill::Origin::Top, true};
};

}  // namespace engine
