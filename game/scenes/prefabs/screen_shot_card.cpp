/*
 * Builds a framed picture card on a canvas of its own and registers the builder under a prefab
 * name. Two empty objects mark where the card rests when open and when closed, and the card itself
 * starts at the closed spot. CanvasScreenShot is handed the card, both markers, the picture and
 * the close button, so the poses are set here as objects and not as numbers in that class. The
 * close button leads back to the same component.
 */
#include "game/scenes/prefabs/screen_shot_card.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/share/canvas_screen_shot.hpp"
#include "game/share/sc_sho_back.hpp"
#include "game/shell/pointer_enter_script.hpp"

namespace game {
namespace {

// Over the stage's canvas (2999) and so its clear panel, under the iris.
constexpr int kCardOrder = 3100;
// A phone-shaped card, small enough to leave the clear panel's buttons free.
constexpr engine::Vector2 kCardSize{200, 356};
// White border around the picture, taken off on each side.
constexpr float kFrame = 10.0f;
// Held to the right edge, above the middle; these lie inside the corner the card stays open in.
constexpr engine::Vector2 kOpened{-150, 300};
constexpr float kOpenedTurn = -6.0f;
// Measured from the right edge, where positive x is off screen. Turned by 25 degrees the card
// reaches about 166 to each side of its centre, so its left corner stays some 94 units outside.
// Opened, it reaches about 118 and its right side ends 32 units inside the edge.
constexpr engine::Vector2 kClosed{260, 300};
constexpr float kClosedTurn = 25.0f;

// Anchors to the middle of the right edge, so the offsets hold whatever the canvas height. The
// markers and the card all go through here and share one frame of reference, which lets their
// positions be compared directly.
engine::RectTransform& Place(engine::GameObject& object, engine::Vector2 at, engine::Vector2 size) {
    engine::RectTransform& rect = engine::RectTransform::Of(object);
    rect.setAnchorMin({1.0f, 0.5f});
    rect.setAnchorMax({1.0f, 0.5f});
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(at);
    return rect;
}

engine::GameObject* Build(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("Canvas_ScreenShot", parent);
    root->AddComponent<engine::Canvas>()->setSortingOrder(kCardOrder);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->setReferenceResolution({720, 1280});
    // Matching the width alone keeps the canvas 720 units wide on any screen shape, so the card
    // takes up the same share of the width.
    scaler->setMatchWidthOrHeight(0.0f);

    engine::GameObject* opened = engine::GameObject::Create("Opened", &root->transform());
    Place(*opened, kOpened, kCardSize);
    opened->transform().setLocalRotation(kOpenedTurn);
    engine::GameObject* closed = engine::GameObject::Create("Closed", &root->transform());
    Place(*closed, kClosed, kCardSize);
    closed->transform().setLocalRotation(kClosedTurn);

    engine::GameObject* card = engine::GameObject::Create("Card", &root->transform());
    Place(*card, kClosed, kCardSize);
    card->AddComponent<engine::Image>()->setColor(engine::Color(1, 1, 1, 1));
    card->AddComponent<ScShoBack>();

    engine::GameObject* picture = engine::GameObject::Create("Picture", &card->transform());
    engine::RectTransform& pictureRect = engine::RectTransform::Of(*picture);
    pictureRect.StretchToParent();
    // On stretched anchors this is a difference from the parent's size: the 200 x 356 card leaves
    // a picture of 180 x 336. Without it the picture would hide the white border.
    pictureRect.setSizeDelta({-2 * kFrame, -2 * kFrame});
    auto* image = picture->AddComponent<engine::Image>();
    image->setRaycastTarget(false);

    engine::GameObject* close = engine::GameObject::Create("Close", &card->transform());
    engine::RectTransform& closeRect = engine::RectTransform::Of(*close);
    // Pinned to the card's top left corner with no offset, so the button sits centred on the
    // corner and half of it sticks out.
    closeRect.setAnchorMin({0.0f, 1.0f});
    closeRect.setAnchorMax({0.0f, 1.0f});
    closeRect.setSizeDelta({64, 64});
    close->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load("art/button_round.svg"));
    engine::GameObject* cross = engine::GameObject::Create("Icon", &close->transform());
    engine::RectTransform::Of(*cross).setSizeDelta({40, 40});
    cross->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load("art/icon_close.svg"));
    // Lets a tap on the cross reach the button image below it.
    cross->GetComponent<engine::Image>()->setRaycastTarget(false);

    auto* shot = root->AddComponent<CanvasScreenShot>();
    shot->scShoImage = image;
    shot->scshoBackTra = card;
    shot->opendTra = opened;
    shot->closedTra = closed;
    shot->buttonClose = close;
    // The listener holds a Ref and tests it, so a click after the component is gone does nothing.
    engine::Ref<CanvasScreenShot> ref = shot;
    close->AddComponent<engine::Button>()->onClick.AddListener([ref] {
        if (ref) ref->Close();
    });
    close->AddComponent<PointerEnterScript>();
    return root;
}

}  // namespace

// Stores the builder under the name; no objects are made until the prefab is instantiated.
void RegisterScreenShotCard() {
    engine::Resources::Register("Prefabs/Canvas_ScreenShot", Build);
}

}  // namespace game
