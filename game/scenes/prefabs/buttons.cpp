#include "game/scenes/prefabs/buttons.hpp"

#include <functional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/play/back_button.hpp"
#include "game/play/button_script.hpp"
#include "game/play/hint_picture.hpp"
#include "game/play/next_button.hpp"
#include "game/play/stage_hint.hpp"
#include "game/rewards/review_manager.hpp"
#include "game/rewards/store_links.hpp"
#include "game/scenes/prefabs/hint_shop.hpp"
#include "game/scenes/prefabs/panel_parts.hpp"
#include "game/scenes/prefabs/skin_menu.hpp"
#include "game/share/share_controller.hpp"
#include "game/shell/pointer_enter_script.hpp"
#include "game/shell/tap_only.hpp"

namespace game {
namespace {

using panel_parts::IconButton;
using panel_parts::Label;
using panel_parts::Picture;

// Rows of the 1080 x 1920 design: the counts and the ways out along the top, help and the way on
// along the bottom, clear of the stage in between.
constexpr float kTopRow = 830.0f;
constexpr float kBottomRow = -820.0f;
constexpr float kOuterColumn = 430.0f;
constexpr float kInnerColumn = 220.0f;
// The stage canvas the design is placed on, 720 units wide; taller screens make it taller.
constexpr float kCanvasHeight = 1280.0f;

// The top row's middle: the cuts left (two digits at most), then the hearts owned, between the
// back and retry buttons.
constexpr engine::Vector2 kRemainCutSize{180, 160};
constexpr float kHeartColumn = 110.0f;
constexpr float kHeartSize = 90.0f;
constexpr float kHeartGap = 8.0f;
constexpr float kHeartTextWidth = 170.0f;
constexpr int kHeartFontSize = 52;

constexpr engine::Vector2 kRetryCenterSize{320, 320};
constexpr engine::Vector2 kRetryCenterIconSize{190, 190};

constexpr engine::Vector2 kReviewButtonSize{400, 140};
const engine::Color kLightText = engine::Color::white();

// A taller screen adds height between the rows: each row keeps its distance to its own edge
// (anchorY 1 the top, 0 the bottom) rather than to the middle.
void HoldToEdge(engine::GameObject& element, float anchorY) {
    engine::RectTransform& rect = engine::RectTransform::Of(element);
    const engine::Vector2 fromMiddle = rect.anchoredPosition();
    rect.setAnchorMin({0.5f, anchorY});
    rect.setAnchorMax({0.5f, anchorY});
    rect.setAnchoredPosition({fromMiddle.x, fromMiddle.y - (anchorY - 0.5f) * kCanvasHeight});
}

// The large retry in the middle, for when the cuts are used up; hidden until then. Named as the
// tall-screen adjustment knows it, so it stays in the middle there. It lies where strokes are
// drawn, so only a tap on it retries.
engine::GameObject* RetryCenter(engine::Transform& bar, const engine::Ref<ButtonScript>& script) {
    engine::Image* image = Picture("Restart", bar, "art/button_round.svg", {0, 0}, kRetryCenterSize);
    image->setRaycastTarget(true);
    Picture("Icon", image->transform(), "art/icon_retry.svg", {0, 0}, kRetryCenterIconSize);
    image->gameObject().AddComponent<engine::Button>()->onClick.AddListener([script] {
        if (script) script->Reset();
    });
    image->gameObject().AddComponent<TapOnly>();
    image->gameObject().AddComponent<PointerEnterScript>();
    image->gameObject().SetActive(false);
    return &image->gameObject();
}

engine::Button* ReviewButton(const std::string& name, engine::Transform& parent, const std::string& art,
                             engine::Vector2 position, const std::string& english,
                             const std::string& japanese) {
    engine::Image* image = Picture(name, parent, art, position, kReviewButtonSize);
    image->setRaycastTarget(true);
    Label("Label", image->transform(), english, japanese, {0, 6}, {360, 110}, 60)->setColor(kLightText);
    image->gameObject().AddComponent<PointerEnterScript>();
    return image->gameObject().AddComponent<engine::Button>();
}

engine::GameObject* ReviewPanel(engine::Transform& bar, const engine::Ref<ButtonScript>& script) {
    engine::GameObject* root = panel_parts::Backdrop("ReviewPanel", &bar);
    engine::Transform& inside =
        Picture("Panel", root->transform(), "art/panel.svg", {0, 40}, {880, 900})->transform();
    Picture("Heart", inside, "art/heart.svg", {0, 250}, {170, 170});
    Label("Title", inside, "Enjoying Kerfwell?", "Kerfwellを楽しんでいますか？", {0, 80}, {800, 120}, 68);
    Label("Message", inside, "A review in the store helps other players find it.",
          "ストアでのレビューが、ほかのプレイヤーに届く力になります。", {0, -60}, {760, 170}, 48);
    ReviewButton("Later", inside, "art/button_wide_blue.svg", {-210, -280}, "Later", "あとで")
        ->onClick.AddListener([script] {
            if (script) script->ReviewLater();
        });
    ReviewButton("Rate", inside, "art/button_wide_gold.svg", {210, -280}, "Review", "レビューする")
        ->onClick.AddListener([script] {
            if (script) script->ReviewRate();
        });
    root->SetActive(false);
    return root;
}

engine::GameObject* Build(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("Buttons", parent);
    engine::RectTransform::Of(*root).StretchToParent();
    auto* bar = root->AddComponent<ButtonScript>();
    // No in-app review here: the bar's own panel asks, and its button opens the store page.
    root->AddComponent<ReviewManager>()->_androidID = StoreLinks::Current().packageId;
    engine::Ref<ButtonScript> script = bar;
    engine::Transform& inside = root->transform();

    // First, so the counts and buttons lie over the picture.
    engine::GameObject* hints = engine::GameObject::Create("Hints", &inside);
    engine::RectTransform::Of(*hints).StretchToParent();
    bar->hintsObject = hints;

    auto button = [&](const char* name, const char* icon, engine::Vector2 position,
                      void (ButtonScript::*action)()) {
        return &IconButton(name, inside, icon, position, [script, action] {
                    if (script) (script.get()->*action)();
                })->gameObject();
    };
    bar->button_quit = button("Home", "art/icon_home.svg", {-kOuterColumn, kTopRow}, &ButtonScript::Home);
    engine::GameObject* back =
        button("Back", "art/icon_back.svg", {-kInnerColumn, kTopRow}, &ButtonScript::Back);
    back->AddComponent<BackButton>();
    bar->button_retry = button("Retry", "art/icon_retry.svg", {kOuterColumn, kTopRow}, &ButtonScript::Reset);
    bar->button_hint = button("Hint", "art/icon_hint.svg", {-kOuterColumn, kBottomRow}, &ButtonScript::Hint);
    engine::Transform& hint = bar->button_hint->transform();
    bar->remainHintText = Label("RemainHint", hint, "1", {70, 70}, {120, 70}, 52);
    bar->infinityModeImage = &Label("Infinity", hint, "∞", {70, 70}, {120, 70}, 64)->gameObject();
    bar->infinityModeImage->SetActive(false);
    // The stage's hint picture, hidden until the bar shows it; the editor's own stages have none.
    if (const StageHint* stage = engine::FindObjectOfType<StageHint>(); stage && !stage->lines.empty())
        bar->SetHintLines(stage->lines);
    bar->button_skin =
        button("Skin", "art/icon_skin.svg", {-kInnerColumn, kBottomRow}, &ButtonScript::SkinMenuOpen);
    // The bar's share sends the screen as it is; the editor hides it with the other ways out.
    auto* share = root->AddComponent<ShareController>();
    share->UseStoreLinks();
    engine::Ref<ShareController> shareRef = share;
    bar->button_share =
        &IconButton("Share", inside, "art/icon_share.svg", {kInnerColumn, kBottomRow}, [shareRef] {
             if (shareRef) shareRef->_share();
         })->gameObject();
    // The way on is a skip: for a video, unless every stage is unlocked already.
    bar->button_next =
        &IconButton("Next", inside, "art/icon_next.svg", {kOuterColumn, kBottomRow}, {})->gameObject();
    engine::Ref<NextButton> next = bar->button_next->AddComponent<NextButton>();
    bar->button_next->GetComponent<engine::Button>()->onClick.AddListener([next] {
        if (next) next->NextPressed();
    });

    bar->remainCutText = Label("RemainCut", inside, "0", {0, kTopRow}, kRemainCutSize, 120);
    bar->remainCutText->setWrap(false);
    engine::Transform& hearts =
        Picture("Hearts", inside, "art/heart.svg", {kHeartColumn, kTopRow}, {kHeartSize, kHeartSize})
            ->transform();
    // The count starts just right of the heart and reads left to right, so a long one grows away
    // from the heart; one line up to 99,999 fits before the retry button.
    bar->heartAmountText = Label("Amount", hearts, "0", {kHeartSize / 2 + kHeartGap + kHeartTextWidth / 2, 0},
                                 {kHeartTextWidth, kHeartSize}, kHeartFontSize);
    bar->heartAmountText->setAlignment(engine::TextAnchor::MiddleLeft);
    bar->heartAmountText->setWrap(false);

    for (engine::GameObject* top : {bar->button_quit.get(), back, bar->button_retry.get(),
                                    &bar->remainCutText->gameObject(), &hearts.gameObject()}) {
        HoldToEdge(*top, 1.0f);
    }
    for (engine::GameObject* bottom :
         {bar->button_hint.get(), bar->button_skin.get(), bar->button_share.get(), bar->button_next.get()}) {
        HoldToEdge(*bottom, 0.0f);
    }

    bar->button_retry_center = RetryCenter(inside, script);
    bar->reviewPanel = ReviewPanel(inside, script);
    engine::GameObject* popups = BuildHintShop(inside, bar->button_hint.get());
    // The skin button's badge announces a skin the player has not taken yet.
    engine::GameObject* badge =
        &Picture("New", bar->button_skin->transform(), "art/button_wide_gold.svg", {60, 70}, {110, 52})
             ->gameObject();
    Label("Word", badge->transform(), "NEW", {0, 2}, {110, 50}, 34)->setColor(kLightText);
    badge->SetActive(false);
    bar->skinMenu = BuildSkinMenu(popups->transform(), *bar, badge);
    return root;
}

}  // namespace

void RegisterButtons() {
    engine::Resources::Register("Prefabs/Buttons", Build);
}

}  // namespace game
