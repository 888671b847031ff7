#include "game/scenes/prefabs/panel_parts.hpp"

#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/shell/pointer_enter_script.hpp"
#include "game/shell/text_localizer.hpp"

namespace game::panel_parts {
namespace {

constexpr float kButtonSize = 190.0f;
constexpr float kIconSize = 110.0f;
// The panels were drawn on a 1080-wide design; the stage canvas is 720 units wide.
constexpr float kDesignToCanvas = 720.0f / 1080.0f;

engine::GameObject* Element(const std::string& name, engine::Transform& parent, engine::Vector2 position,
                            engine::Vector2 size) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    auto& rect = engine::RectTransform::Of(*object);
    rect.setSizeDelta(size * kDesignToCanvas);
    rect.setAnchoredPosition(position * kDesignToCanvas);
    return object;
}

}  // namespace

engine::GameObject* Backdrop(const std::string& name, engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(*root).StretchToParent();
    root->AddComponent<engine::Image>()->setColor(engine::Color::black().WithAlpha(0.55f));
    return root;
}

engine::Image* Picture(const std::string& name, engine::Transform& parent, const std::string& art,
                       engine::Vector2 position, engine::Vector2 size) {
    auto* image = Element(name, parent, position, size)->AddComponent<engine::Image>();
    image->setSprite(engine::Sprite::Load(art));
    image->setRaycastTarget(false);
    return image;
}

engine::Text* Label(const std::string& name, engine::Transform& parent, const std::string& text,
                    engine::Vector2 position, engine::Vector2 size, int fontSize) {
    auto* label = Element(name, parent, position, size)->AddComponent<engine::Text>();
    label->setText(text);
    label->setFontSize(static_cast<int>(static_cast<float>(fontSize) * kDesignToCanvas + 0.5f));
    label->setAlignment(engine::TextAnchor::MiddleCenter);
    label->setColor(engine::Color::FromBytes(0x5A, 0x3E, 0x2B));
    label->setRaycastTarget(false);
    return label;
}

engine::Text* Label(const std::string& name, engine::Transform& parent, const std::string& english,
                    const std::string& japanese, engine::Vector2 position, engine::Vector2 size,
                    int fontSize) {
    return &Localize(*Label(name, parent, english, position, size, fontSize), english, japanese);
}

engine::Button* IconButton(const std::string& name, engine::Transform& parent, const std::string& icon,
                           engine::Vector2 position, std::function<void()> onClick) {
    engine::GameObject* object = Element(name, parent, position, {kButtonSize, kButtonSize});
    object->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load("art/button_round.svg"));
    auto* button = object->AddComponent<engine::Button>();
    if (onClick) button->onClick.AddListener(std::move(onClick));
    object->AddComponent<PointerEnterScript>();
    Picture("Icon", object->transform(), icon, {0, 0}, {kIconSize, kIconSize});
    return button;
}

}  // namespace game::panel_parts
