/*
 * Builds the seven-day bonus panel and registers the builder under a prefab name. SignView sits on
 * the root and is the centre of it: the amounts on the day cards are read from its rewardCoins,
 * and the cards, the claim row and the "claimed" text are stored back into it. The buttons only
 * forward clicks to that component. Building has to follow this order, since the component must
 * exist before the cards can read their amounts, and the panel is switched off at the very end.
 */
#include "game/scenes/prefabs/sign_view_panel.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/progress/sign_item.hpp"
#include "game/progress/sign_view.hpp"
#include "game/scenes/prefabs/panel_parts.hpp"
#include "game/shell/pointer_enter_script.hpp"

namespace game {
namespace {

using panel_parts::IconButton;
using panel_parts::Label;
using panel_parts::Picture;

// All in the 1080-wide design. Small cards 270 wide at a spacing of 290 leave gaps of 20, and
// three columns span 2 x 290 + 270 = 850, the width of the day 7 card.
constexpr engine::Vector2 kCardSize{270, 300};
constexpr engine::Vector2 kWideCardSize{850, 220};
constexpr engine::Vector2 kButtonSize{400, 140};
// Three columns of two rows for days 1 to 6; day 7, the big one, gets a row of its own.
constexpr float kColumnSpacing = 290;
// Row centres, measured from the panel's centre. The 300-high cards at 260 and -60 are 20 apart,
// the wide card starts 40 below them, and the buttons start 60 below that. Changing a card's
// height means moving the rows after it.
constexpr float kFirstRowY = 260;
constexpr float kSecondRowY = -60;
constexpr float kWideRowY = -360;
constexpr float kButtonRowY = -600;

// A veil over a day that is not today's: grey for days to come, warm for days taken.
const engine::Color kLockedVeil = engine::Color::FromBytes(0xE4, 0xDE, 0xD4).WithAlpha(0.7f);
const engine::Color kSignedVeil = engine::Color::FromBytes(0xFF, 0xF7, 0xE8).WithAlpha(0.6f);

// Where things go on a card, as offsets from its centre, so that one DaySlot can build both
// shapes. The heart's position also serves the check mark.
struct CardLayout {
    const char* art;
    const char* veil;
    engine::Vector2 size;
    engine::Vector2 dayLabel;
    engine::Vector2 heart;
    float heartSize;
    engine::Vector2 amount;
    engine::Vector2 lock;
    float checkSize;
};

const CardLayout kSmallCard{.art = "art/sign_day.svg",
                            .veil = "art/sign_day_veil.svg",
                            .size = kCardSize,
                            .dayLabel = {0, 108},
                            .heart = {0, 10},
                            .heartSize = 110,
                            .amount = {0, -92},
                            .lock = {98, -112},
                            .checkSize = 150};
const CardLayout kWideCard{.art = "art/sign_day_wide.svg",
                           .veil = "art/sign_day_wide_veil.svg",
                           .size = kWideCardSize,
                           .dayLabel = {-292, 0},
                           .heart = {60, 0},
                           .heartSize = 140,
                           .amount = {230, 0},
                           .lock = {380, -70},
                           .checkSize = 170};

// Builds one day from bottom to top: card, words and heart, then two veils that lie over them.
// Hearts is used for the text alone; what a claim pays is not decided here. The item gets both
// veils so that it can switch between the states.
SignItem* DaySlot(engine::Transform& parent, int day, int hearts, engine::Vector2 position,
                  const CardLayout& layout) {
    engine::Image* card = Picture("Day" + std::to_string(day), parent, layout.art, position, layout.size);
    engine::Transform& inside = card->transform();
    auto* item = card->gameObject().AddComponent<SignItem>();

    const std::string number = std::to_string(day);
    Label("DayText", inside, "Day " + number, number + "日目", layout.dayLabel, {250, 70}, 46);
    Picture("Heart", inside, "art/heart.svg", layout.heart, {layout.heartSize, layout.heartSize});
    const std::string amount = "×" + std::to_string(hearts);
    // Day 7 has the larger type: 72 becomes 48 on the canvas, while 52 becomes 35.
    Label("Amount", inside, amount, amount, layout.amount, {250, 80}, day == 7 ? 72 : 52);

    engine::Image* locked = Picture("Lock", inside, layout.veil, {0, 0}, layout.size);
    locked->setColor(kLockedVeil);
    // A child of the veil, so hiding the veil takes the lock with it. The check mark below is
    // attached in the same way.
    Picture("LockIcon", locked->transform(), "art/lock.svg", layout.lock, {80, 80});
    item->lockObj = &locked->gameObject();

    engine::Image* taken = Picture("Signed", inside, layout.veil, {0, 0}, layout.size);
    taken->setColor(kSignedVeil);
    // Centred on the heart and larger than it, 150 against 110 on a small card, so a taken day
    // shows the check over its heart.
    Picture("Check", taken->transform(), "art/check.svg", layout.heart, {layout.checkSize, layout.checkSize});
    item->signedObj = &taken->gameObject();

    // Comes after both veils are assigned. They were created visible, and this gives the day its
    // starting state.
    item->SetLock();
    return item;
}

engine::Button* WideButton(const std::string& name, engine::Transform& parent, const std::string& art,
                           engine::Vector2 position) {
    engine::Image* image = Picture(name, parent, art, position, kButtonSize);
    // Picture switches raycasts off; without this line the button would never receive a touch.
    image->setRaycastTarget(true);
    image->gameObject().AddComponent<PointerEnterScript>();
    return image->gameObject().AddComponent<engine::Button>();
}

engine::GameObject* Build(engine::Transform* parent) {
    engine::GameObject* root = panel_parts::Backdrop("SignView", parent);
    auto* view = root->AddComponent<SignView>();
    // The listeners below capture this Ref and test it, so a click that arrives after the view is
    // gone is ignored.
    engine::Ref<SignView> panel = view;

    engine::Transform& inside =
        Picture("Panel", root->transform(), "art/panel.svg", {0, 20}, {960, 1480})->transform();
    Label("Title", inside, "Daily Bonus", "ログインボーナス", {0, 600}, {760, 130}, 76);
    Label("Subtitle", inside, "Come back every day for hearts!", "毎日ログインでハートがもらえる！", {0, 455},
          {860, 80}, 44);
    IconButton("Close", inside, "art/icon_close.svg", {410, 670}, [panel] {
        if (panel) panel->DisableHud();
    });

    for (int day = 1; day <= 6; ++day) {
        // Days 1 to 3 give columns 0 to 2, and days 4 to 6 give them again. Subtracting 1 centres
        // the row: day 4 lands at x = -290, day 5 at 0 and day 6 at 290.
        const int column = (day - 1) % 3;
        const float x = kColumnSpacing * static_cast<float>(column - 1);
        const float y = day <= 3 ? kFirstRowY : kSecondRowY;
        // Pushed in day order, so signItems[day - 1] and rewardCoins[day - 1] speak of the same
        // day. Day 7 follows at index 6, which means rewardCoins needs at least seven entries by
        // the time the panel is built.
        view->signItems.push_back(DaySlot(inside, day, view->rewardCoins[day - 1], {x, y}, kSmallCard));
    }
    view->signItems.push_back(DaySlot(inside, 7, view->rewardCoins[6], {0, kWideRowY}, kWideCard));

    engine::GameObject* reward = engine::GameObject::Create("Reward", &inside);
    // This holder is created directly and not through panel_parts, so the design scale is applied
    // by hand: -600 becomes -400. Its children scale themselves. At x = -215 and 215 the 400-wide
    // buttons stand 30 apart.
    engine::RectTransform::Of(*reward).setAnchoredPosition({0, kButtonRowY * 720.0f / 1080.0f});
    engine::Button* plain = WideButton("GetReward", reward->transform(), "art/button_wide.svg", {-215, 0});
    plain->onClick.AddListener([panel] {
        if (panel) panel->OnBtnGetRewordClick(1);
    });
    Label("Text", plain->transform(), "Claim", "受け取る", {0, 6}, {380, 110}, 58)
        ->setColor(engine::Color::white());
    engine::Button* video =
        WideButton("GetRewardVideo", reward->transform(), "art/button_wide_gold.svg", {215, 0});
    video->onClick.AddListener([panel] {
        if (panel) panel->RewardVdClicked();
    });
    Picture("Icon", video->transform(), "art/icon_video.svg", {-110, 6}, {96, 96});
    // What the video gives, in words.
    Label("Text", video->transform(), "Video: hearts ×2", "動画でハート×2", {50, 6}, {260, 110}, 40)
        ->setColor(engine::Color::white());
    // The holder lets both claim buttons be shown or hidden as one.
    view->reward = reward;

    // Takes the same place as the claim buttons, as Label scales -600 to -400 too. It starts
    // hidden because the two would overlap if shown together.
    view->signedText = &Label("SignedText", inside, "Claimed! See you tomorrow", "受け取りました。また明日！",
                              {0, kButtonRowY}, {860, 120}, 56)
                            ->gameObject();
    view->signedText->SetActive(false);

    // The finished panel starts inactive, so an instance stays out of sight until it is activated.
    root->SetActive(false);
    return root;
}

}  // namespace

void RegisterSignViewPanel() {
    engine::Resources::Register("Prefabs/SignView", Build);
}

}  // namespace game
