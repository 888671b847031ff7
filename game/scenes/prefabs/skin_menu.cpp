/*
 * Builds the pop-up where the player picks a ball skin, and wires it to the components that run
 * it. BuildSkinMenu makes a holder that stays active, with SkinChangerManager and SkinUnlocker on
 * it, and beneath it the hidden menu with a one-column scrolling list. MakeSkinButton makes ball 0
 * here and is also handed to the manager as makeButton, so the other balls get the same parts and
 * click handling. Clicks reach the manager or the stage's ButtonScript through Refs that are
 * tested before use.
 */
#include "game/scenes/prefabs/skin_menu.hpp"

#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/play/button_script.hpp"
#include "game/rewards/page_scroll_rect_item.hpp"
#include "game/rewards/skin_changer_manager.hpp"
#include "game/rewards/skin_unlocker.hpp"
#include "game/scenes/prefabs/panel_parts.hpp"
#include "game/shell/pointer_enter_script.hpp"

namespace game {
namespace {

using panel_parts::IconButton;
using panel_parts::Label;
using panel_parts::Picture;
using panel_parts::VideoOffer;

// Canvas units: one skin a cell. The list's top padding and its view's height keep the selected
// skin in the middle of the view, with a neighbour showing above and below.
constexpr engine::Vector2 kCell{120, 120};
// Neighbouring balls are 120 + 36 = 156 apart, centre to centre. With one ball in the middle, the
// next one's near edge is 96 away and half the view's height is 190, so 94 of its 120 units fall
// inside the view.
constexpr float kSpacing = 36.0f;
constexpr float kTopPadding = 70.0f;
constexpr engine::Vector2 kView{240, 2 * (kCell.y + kTopPadding)};
constexpr float kViewY = 60.0f;

engine::GameObject* MakeSkinButton(engine::Transform& parent, int index,
                                   std::shared_ptr<engine::Sprite> sprite,
                                   const engine::Ref<SkinChangerManager>& skins) {
    engine::GameObject* button = engine::GameObject::Create("Ball" + std::to_string(index), &parent);
    engine::RectTransform::Of(*button).setSizeDelta(kCell);
    auto* image = button->AddComponent<engine::Image>();
    image->setSprite(std::move(sprite));
    // The click handler holds Refs to the manager and the button and does nothing once either of
    // them tests false.
    engine::Ref<engine::GameObject> self = button;
    button->AddComponent<engine::Button>()->onClick.AddListener([skins, self] {
        if (skins && self) skins->SelectSkin_Ball(&self->transform());
    });
    button->AddComponent<PointerEnterScript>();
    // Child 0 the selection frame, child 1 the new badge.
    engine::GameObject* frame = engine::GameObject::Create("Frame", &button->transform());
    engine::RectTransform::Of(*frame).setSizeDelta(kCell * 1.18f);
    auto* ring = frame->AddComponent<engine::Image>();
    ring->setSprite(engine::Sprite::Load("art/skin_frame.svg"));
    // Neither the frame nor the badge is a raycast target, so a press on them lands on the ball
    // beneath.
    ring->setRaycastTarget(false);
    frame->SetActive(false);
    engine::GameObject* badge = engine::GameObject::Create("New", &button->transform());
    engine::RectTransform& badgeRect = engine::RectTransform::Of(*badge);
    badgeRect.setSizeDelta({86, 40});
    // The badge sits on the cell's top right corner and reaches up to 58 + 20 = 78, which is 18
    // past the cell's edge and half of the gap to the ball above.
    badgeRect.setAnchoredPosition({52, 58});
    auto* pill = badge->AddComponent<engine::Image>();
    pill->setSprite(engine::Sprite::Load("art/button_wide_gold.svg"));
    pill->setRaycastTarget(false);
    engine::Text* word = Label("Word", badge->transform(), "NEW", {0, 2}, {120, 60}, 34);
    word->setColor(engine::Color::white());
    badge->SetActive(false);
    return button;
}

}  // namespace

engine::GameObject* BuildSkinMenu(engine::Transform& bar, ButtonScript& script,
                                  engine::GameObject* newBadge) {
    // Always active, so the manager marks new skins as the stage opens; the panel is its child.
    engine::GameObject* holder = engine::GameObject::Create("SkinMenuHolder", &bar);
    engine::RectTransform::Of(*holder).StretchToParent();
    auto* skins = holder->AddComponent<SkinChangerManager>();
    engine::Ref<SkinChangerManager> manager = skins;
    engine::Ref<ButtonScript> owner = &script;

    engine::GameObject* menu = panel_parts::Backdrop("SkinMenu", &holder->transform());
    engine::Image* board = Picture("Panel", menu->transform(), "art/panel.svg", {0, 40}, {880, 1240});
    board->setRaycastTarget(true);
    engine::Transform& inside = board->transform();
    Label("Title", inside, "Choose a ball", "ボールをえらぶ", {0, 520}, {800, 110}, 72);

    engine::GameObject* view = engine::GameObject::Create("List", &inside);
    engine::RectTransform& viewRect = engine::RectTransform::Of(*view);
    viewRect.setSizeDelta(kView);
    viewRect.setAnchoredPosition({0, kViewY});
    // An invisible image gives the view a surface to press, so a drag that starts between two
    // balls still moves the list.
    view->AddComponent<engine::Image>()->setColor(engine::Color::clear());
    engine::GameObject* content = engine::GameObject::Create("Content", &view->transform());
    engine::RectTransform& contentRect = engine::RectTransform::Of(*content);
    contentRect.setAnchorMin({0.5f, 1.0f});
    contentRect.setAnchorMax({0.5f, 1.0f});
    contentRect.setPivot({0.5f, 1.0f});
    // The height is worked out for twenty balls and the nineteen gaps between them: 70 + 2400 +
    // 684 = 3154. It does not follow the number of children, so a different number of skins needs
    // a change here.
    contentRect.setSizeDelta({kCell.x, kTopPadding + kCell.y * 20 + kSpacing * 19});
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->setCellSize(kCell);
    grid->setSpacing({0, kSpacing});
    grid->setPadding({.top = kTopPadding});
    grid->setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->setConstraintCount(1);

    auto* list = view->AddComponent<PageScrollRect_Item>();
    list->setContent(&contentRect);
    list->setHorizontal(false);
    // The end balls can only reach the middle if the content may pass its limits. Ball 0 has its
    // centre 130 below the content's top and the view's middle is at 190, so the content must come
    // down 60. The last ball needs it 2904 up, where the content's end would stop it at 3154 - 380
    // = 2774.
    list->setMovementType(engine::ScrollRect::MovementType::Unrestricted);

    // Skin 0, the stage's own ball, and the others from the atlas as the manager wakes.
    std::shared_ptr<engine::Sprite> standard = engine::Sprite::Load("art/ball_a.svg");
    // Ball 0 is made before the others, which makes it the first child and so the top row of the
    // grid.
    skins->ballButton_original = MakeSkinButton(contentRect.transform(), 0, standard, manager);
    skins->makeButton = [manager](engine::Transform& parent, int index,
                                  std::shared_ptr<engine::Sprite> sprite) {
        return MakeSkinButton(parent, index, std::move(sprite), manager);
    };
    skins->content_ball_tra = content;
    skins->psr_ball = list;
    skins->skinMenu = menu;
    skins->alert = newBadge;

    // Over the selection while its skin is locked: the lock and how many clears it still needs.
    engine::GameObject* locked = engine::GameObject::Create("Locked", &inside);
    engine::RectTransform::Of(*locked).setAnchoredPosition({0, -160});
    engine::RectTransform::Of(*locked).setSizeDelta({560, 80});
    // On the holder, so it reads the clears as the stage opens, before the manager asks.
    auto* unlocker = holder->AddComponent<SkinUnlocker>();
    // The lock picture is a child of the locked row, so it shows only while that row is active
    // too.
    unlocker->checkImage =
        &Picture("Check", locked->transform(), "art/lock.svg", {-150, 0}, {80, 80})->gameObject();
    skins->unlockText = Label("Needs", locked->transform(), "", {60, 0}, {380, 90}, 52);
    skins->lockedObj = locked;
    skins->skinUnlocker = unlocker;
    locked->SetActive(false);

    // No index is passed: the manager itself knows which ball is selected when the offer calls
    // back.
    VideoOffer("Take", inside, {0, -390}, {680, 150}, "Video: play with this ball",
               "動画を見てこのボールにする", [manager] {
                   if (manager) manager->ChangeSkin_Ball();
               });
    Label("Hint", inside, "More balls unlock as you clear stages", "ステージをクリアするとボールがふえます",
          {0, -510}, {820, 80}, 40);
    IconButton("Close", inside, "art/icon_close.svg", {380, 560}, [owner] {
        if (owner) owner->SkinMenuClose();
    });
    // Only the menu is hidden, and it is the menu, not the holder, that the caller gets back.
    menu->SetActive(false);
    return menu;
}

}  // namespace game
