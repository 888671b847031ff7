/*
 * Adds a mail button and a store button side by side to a row. Both come from one helper that
 * takes the OpenStore method to run as a member pointer, and each button gets its own OpenStore
 * component to run it on.
 */
#include "game/scenes/prefabs/link_buttons.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/rewards/review_manager.hpp"
#include "game/shell/pointer_enter_script.hpp"

namespace game {
namespace {

constexpr engine::Vector2 kSize{92, 92};

void LinkButton(const char* name, engine::Transform& row, float x, const char* icon,
                void (OpenStore::*action)()) {
    engine::GameObject* object = engine::GameObject::Create(name, &row);
    engine::RectTransform& rect = engine::RectTransform::Of(*object);
    rect.setSizeDelta(kSize);
    rect.setAnchoredPosition({x, 0});
    object->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load("art/button_plain.svg"));
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<PointerEnterScript>();
    engine::Ref<OpenStore> links = object->AddComponent<OpenStore>();
    button->onClick.AddListener([links, action] {
        // The component is tested first, so a tap after it has gone does nothing.
        if (links) (links.get()->*action)();
    });
    engine::GameObject* picture = engine::GameObject::Create("Icon", &object->transform());
    engine::RectTransform::Of(*picture).setSizeDelta({56, 56});
    auto* image = picture->AddComponent<engine::Image>();
    image->setSprite(engine::Sprite::Load(icon));
    // The icon lies over the button and would otherwise take the taps meant for it.
    image->setRaycastTarget(false);
}

}  // namespace

void AddLinkButtons(engine::Transform& row) {
    // Centres at -52 and 52 are 104 apart, so the 92-wide buttons leave a gap of 12.
    LinkButton("Mail", row, -52, "art/icon_mail.svg", &OpenStore::OpenMailer);
    LinkButton("Store", row, 52, "art/icon_store.svg", &OpenStore::ReviewStore);
}

}  // namespace game
