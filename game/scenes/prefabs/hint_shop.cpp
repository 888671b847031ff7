/*
 * Builds the popups that sell hints, extra cuts and stage skips for hearts or a video, and wires
 * them to one HintManager on their common root. BuildHintShop creates the manager first, then each
 * popup, storing in the manager the objects it shows, hides or moves. Menu, alerts and loading
 * panel start inactive. Popups made later lie over earlier ones, so their order matters. A second
 * builder makes the object with the ad scheduler and the Gray registry, which the video buttons
 * look up while they are being built.
 */
#include "game/scenes/prefabs/hint_shop.hpp"

#include <functional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/rewards/ads_show_manager.hpp"
#include "game/rewards/gray.hpp"
#include "game/rewards/hint_manager.hpp"
#include "game/rewards/reminder.hpp"
#include "game/rewards/ui_timer.hpp"
#include "game/scenes/prefabs/panel_parts.hpp"

namespace game {
namespace {

using panel_parts::IconButton;
using panel_parts::Label;
using panel_parts::OfferButton;
using panel_parts::Picture;
using panel_parts::VideoOffer;

constexpr engine::Vector2 kOfferSize{600, 150};
// Below the canvas's bottom edge on every screen shape.
constexpr float kMenuHiddenY = -1500.0f;

// An empty object that draws nothing and only marks a height for the menu to move from or to.
engine::GameObject* Marker(const char* name, engine::Transform& parent, float y) {
    engine::GameObject* marker = engine::GameObject::Create(name, &parent);
    engine::RectTransform::Of(*marker).setAnchoredPosition({0, y});
    return marker;
}

// `shop` is filled in while building, whereas `hints` is what the listeners keep: they run much
// later and must be able to find the manager gone.
void HintMenu(engine::Transform& root, HintManager& shop, const engine::Ref<HintManager>& hints) {
    // It catches the touches meant for the stage; the menu's close button and the back key close it.
    engine::GameObject* background = panel_parts::Backdrop("HintMenuBackground", &root);
    // The background is made before the board so that it lies behind it. It is a sibling, not a
    // parent, so it has to be shown and hidden separately from the menu.
    background->SetActive(false);
    shop.hintMenuBackground = background;

    engine::Image* board = Picture("HintMenu", root, "art/panel.svg", {0, 0}, {900, 1060});
    // A panel that catches touches, so a tap on it does not close the menu behind.
    board->setRaycastTarget(true);
    engine::Transform& menu = board->transform();
    Label("Title", menu, "Stuck?", "お困りですか？", {0, 420}, {800, 110}, 76);
    Label("HintRow", menu, "See the stage's hint", "このステージのヒントを見る", {0, 300}, {820, 80}, 46);
    OfferButton("HintForHearts", menu, "art/button_wide.svg", "art/heart.svg", {0, 190}, kOfferSize,
                "5 hearts: show the hint", "ハート5個でヒント", [hints] {
                    if (hints) hints->ConsumptionHeartAddHint();
                });
    engine::Button* hintVideo = VideoOffer("HintForVideo", menu, {0, 30}, kOfferSize, "Video: show the hint",
                                           "動画を見てヒント", [hints] {
                                               if (hints) hints->ShowAdReward();
                                           });
    Label("CutRow", menu, "One more cut", "カットを1回ふやす", {0, -110}, {820, 80}, 46);
    OfferButton("CutForHearts", menu, "art/button_wide.svg", "art/heart.svg", {0, -220}, kOfferSize,
                "5 hearts: +1 cut", "ハート5個でカット+1", [hints] {
                    if (hints) hints->ConsumptionHeartAddCutCount();
                });
    engine::Button* cutVideo = VideoOffer("CutForVideo", menu, {0, -380}, kOfferSize, "Video: +1 cut",
                                          "動画を見てカット+1", [hints] {
                                              if (hints) hints->AddCuterNumAdVideo();
                                          });
    IconButton("Close", menu, "art/icon_close.svg", {380, 460}, [hints] {
        if (hints) hints->CloseMenu();
    });
    // Registered as the menu opens; until then the video buttons show grey.
    for (engine::Button* video : {hintVideo, cutVideo}) {
        // Both video buttons need the same state component and registry entry, which is why their
        // pointers were kept above. If no Gray exists yet, the entry is not made at this point.
        video->gameObject().AddComponent<AdVideoButtonState>();
        if (Gray* gray = Gray::Instance.get()) gray->Add(Gray::FaceOf(video->gameObject()));
    }
    // Hidden only once its contents are complete; the manager holds the object and can show it
    // later.
    board->gameObject().SetActive(false);
    shop.hintMenu = &board->gameObject();
}

// An alert with a draining ring around its picture, a video offer and a close button.
UITimer* TimerAlert(const char* name, engine::Transform& root, const char* icon, const std::string& title,
                    const std::string& titleJa, const std::string& offer, const std::string& offerJa,
                    std::function<void()> onVideo) {
    // The timer sits on the alert's root, the same object that is hidden at the end, so the
    // pointer returned gives the manager both the countdown and the alert.
    engine::GameObject* alert = panel_parts::Backdrop(name, &root);
    auto* timer = alert->AddComponent<UITimer>();
    engine::Ref<UITimer> self = timer;
    engine::Transform& panel =
        Picture("Panel", alert->transform(), "art/panel.svg", {0, 0}, {860, 900})->transform();
    // As in the hint menu, the panel takes the taps that land on it, so they do not reach the
    // backdrop.
    panel.gameObject().GetComponent<engine::Image>()->setRaycastTarget(true);
    Label("Title", panel, title, titleJa, {0, 330}, {780, 110}, 66);
    engine::Image* ring = Picture("Ring", panel, "art/button_round.svg", {0, 90}, {300, 300});
    // A filled image can be drawn in part, which is what lets the timer drain it through
    // countImage.
    ring->setType(engine::Image::Type::Filled);
    ring->setColor(engine::Color::FromBytes(0xFD, 0xCD, 0x43));
    timer->countImage = ring;
    // The disc covers the middle of the ring: 300 against 240 across leaves a band 30 wide. It
    // must come after the ring, and the icon after the disc, to be seen.
    Picture("Disc", panel, "art/button_round.svg", {0, 90}, {240, 240});
    Picture("Icon", panel, icon, {0, 90}, {140, 140});
    engine::Button* video =
        VideoOffer("Video", panel, {0, -190}, kOfferSize, offer, offerJa, std::move(onVideo));
    // Same registration as for the menu's video buttons, so this one also goes grey when no video
    // can be shown.
    video->gameObject().AddComponent<AdVideoButtonState>();
    if (Gray* gray = Gray::Instance.get()) gray->Add(Gray::FaceOf(video->gameObject()));
    IconButton("Close", panel, "art/icon_close.svg", {0, -360}, [self] {
        if (self) self->CloseAlert();
    });
    alert->SetActive(false);
    return timer;
}

// `noVideo` tells the two reminders apart: false for too few hearts, true for no video. Unlike the
// other popups, a toast is not deactivated here.
void Toast(const char* name, engine::Transform& root, const std::string& english, const std::string& japanese,
           bool noVideo) {
    engine::GameObject* toast = engine::GameObject::Create(name, &root);
    engine::RectTransform& rect = engine::RectTransform::Of(*toast);
    rect.setSizeDelta({560, 110});
    rect.setAnchoredPosition({0, -360});
    // A toast lies over the other popups, so it must let touches through to the buttons beneath
    // it.
    toast->AddComponent<engine::CanvasGroup>()->setBlocksRaycasts(false);
    auto* pill = toast->AddComponent<engine::Image>();
    pill->setSprite(engine::Sprite::Load("art/count_pill.svg"));
    pill->setRaycastTarget(false);
    Label("Text", toast->transform(), english, japanese, {0, 0}, {800, 150}, 48);
    toast->AddComponent<Reminder>()->isNoVideo = noVideo;
}

// Both components share one object and both get the persistent flag; setting it on only one would
// leave them at odds about the object they share.
engine::GameObject* BuildAllAdManager(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("AllAdManager", parent);
    root->AddComponent<AdsShowManager>()->_IsPersistent = true;
    root->AddComponent<Gray>()->_IsPersistent = true;
    return root;
}

}  // namespace

engine::GameObject* BuildHintShop(engine::Transform& parent, engine::GameObject* hintButton) {
    engine::GameObject* root = engine::GameObject::Create("PopupUIs", &parent);
    // The backdrops and markers are placed relative to this root, so it has to fill its parent.
    engine::RectTransform::Of(*root).StretchToParent();
    auto* shop = root->AddComponent<HintManager>();
    engine::Ref<HintManager> hints = shop;
    engine::Transform& inside = root->transform();
    shop->hintButton = hintButton;
    // The menu's two resting places. At -1500 the top edge of the 1060-high menu is at -970; at 0
    // the menu is centred.
    shop->startPosi = Marker("StartPosi", inside, kMenuHiddenY);
    shop->endPosi = Marker("EndPosi", inside, 0);

    HintMenu(inside, *shop, hints);
    shop->skipTimer = TimerAlert("SkipAlert", inside, "art/icon_next.svg", "Skip this stage?",
                                 "このステージをスキップする？", "Video: skip to the next stage",
                                 "動画を見て次のステージへ", [hints] {
                                     if (hints) hints->ShowAdReward_Skip();
                                 });
    // This alert's video calls the same method as the hint offer in the menu, while the skip alert
    // has one of its own.
    shop->freeHintTimer = TimerAlert("FreeHintAlert", inside, "art/icon_hint.svg", "A free hint?",
                                     "無料ヒント", "Video: show the hint", "動画を見てヒント", [hints] {
                                         if (hints) hints->ShowAdReward();
                                     });
    // Made after the menu and the alerts so that it covers them while something loads; the toasts
    // come later still and stay readable above it.
    engine::GameObject* loading = panel_parts::Backdrop("LoadingPanel", &inside);
    Label("Text", loading->transform(), "Loading…", "読み込み中…", {0, 0}, {800, 120}, 60)
        ->setColor(engine::Color::white());
    loading->SetActive(false);
    shop->loadingPanel = loading;

    Toast("NotEnoughHearts", inside, "Not enough hearts", "ハートが足りません", false);
    Toast("NoVideo", inside, "No video available right now", "今は動画がありません", true);
    return root;
}

void RegisterAllAdManager() {
    engine::Resources::Register("Prefabs/AllAdManager", BuildAllAdManager);
}

}  // namespace game
