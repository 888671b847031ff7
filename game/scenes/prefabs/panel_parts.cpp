/*
 * Makes the pictures, labels and buttons of panels from measurements on a larger design, and
 * shrinks them to canvas units in one place. Except for the backdrop, every piece goes through
 * Element, which applies the scale, and the richer pieces are composed from the simpler ones.
 * Callers and nested pieces therefore pass design units throughout; a value scaled beforehand
 * would be shrunk twice.
 */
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

// In design units: the button ends up about 127 canvas units wide and its icon about 73.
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

// Stretching to the parent needs no measurements, so this skips Element. The image is left open to
// raycasts, unlike those from Picture, which is how it stops touches.
engine::GameObject* Backdrop(const std::string& name, engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(*root).StretchToParent();
    root->AddComponent<engine::Image>()->setColor(engine::Color::black().WithAlpha(0.55f));
    return root;
}

// Raycasts are off so that a picture lying on a button doesn't swallow its touches. A caller that
// turns a picture into a button has to switch them on again.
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
    // Adding a half before the cast rounds to the nearest whole size: 46 becomes 30.67, then
    // 31.17, then 31. This holds for positive sizes.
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
    // An empty function is not registered, because calling one throws std::bad_function_call. The
    // button still works for listeners added later.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    object->AddComponent<PointerEnterScript>();
    Picture("Icon", object->transform(), icon, {0, 0}, {kIconSize, kIconSize});
    return button;
}

engine::Button* OfferButton(const std::string& name, engine::Transform& parent, const std::string& art,
                            const std::string& icon, engine::Vector2 position, engine::Vector2 size,
                            const std::string& english, const std::string& japanese,
                            std::function<void()> onClick) {
    engine::GameObject* object = Element(name, parent, position, size);
    object->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load(art));
    auto* button = object->AddComponent<engine::Button>();
    if (onClick) button->onClick.AddListener(std::move(onClick));
    object->AddComponent<PointerEnterScript>();
    // The layout follows from the button's size. At 600 x 160 the icon is 99.2 wide and centred at
    // -216.4, so it starts 34 in from the left edge at -300.
    const float iconSize = size.y * 0.62f;
    Picture("Icon", object->transform(), icon, {-size.x / 2 + iconSize * 0.5f + 34, 4}, {iconSize, iconSize});
    // In the same 600 x 160 button the words start at -150.8, 16 past the icon, and are 426.8
    // wide, ending 24 short of the right edge. The width comes to size.x - iconSize - 74, so a
    // button has to be wider than iconSize + 74 to leave room for words.
    const float wordsLeft = -size.x / 2 + iconSize + 50;
    const float wordsWidth = size.x / 2 - 24 - wordsLeft;
    Label("Label", object->transform(), english, japanese, {wordsLeft + wordsWidth / 2, 4},
          {wordsWidth, size.y - 20}, 36)
        ->setColor(engine::Color::white());
    return button;
}

// Builds an ordinary offer on the grey art and then slips the gold face in. The face starts out
// shown; hiding it uncovers the grey, while the button, its listener and its words are untouched.
engine::Button* VideoOffer(const std::string& name, engine::Transform& parent, engine::Vector2 position,
                           engine::Vector2 size, const std::string& english, const std::string& japanese,
                           std::function<void()> onClick) {
    engine::Button* button = OfferButton(name, parent, "art/button_wide_gray.svg", "art/icon_video.svg",
                                         position, size, english, japanese, std::move(onClick));
    engine::GameObject& object = button->gameObject();
    // Under the icon and the words, over the grey.
    auto* face = Element("Face", object.transform(), {0, 0}, size)->AddComponent<engine::Image>();
    face->setSprite(engine::Sprite::Load("art/button_wide_gold.svg"));
    face->setRaycastTarget(false);
    // Children draw in order, and a new one comes last. Without this move the face would cover the
    // icon and the label that OfferButton has already made.
    face->transform().SetAsFirstSibling();
    return button;
}

}  // namespace game::panel_parts
