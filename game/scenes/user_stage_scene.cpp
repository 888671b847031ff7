/*
 * Builds the player stage browser in code: a name field, category tabs, ranking filters, a paged
 * grid of stage cards, a search panel and the message panels. The controls hold no state of their
 * own; their listeners call UserStageManager through a Ref, and the Make functions hand it the
 * objects it needs, partly as lists whose order gives the buttons their indexes.
 * RegisterUserStageScene has to run before the scene is loaded, as it registers the scene, the
 * manager's prefab, the back key handler and the hook that draws previews. The finished screen
 * starts hidden, and its panels lie beside it on the canvas.
 */
#include "game/scenes/user_stage_scene.hpp"

#include <array>
#include <functional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/online/id_checker.hpp"
#include "game/online/loading_script.hpp"
#include "game/online/stage_info_script.hpp"
#include "game/online/user_stage_manager.hpp"
#include "game/online/user_stage_script.hpp"
#include "game/progress/page_mark_manager.hpp"
#include "game/progress/page_scroll_rect.hpp"
#include "game/scenes/prefabs/copy_manager.hpp"
#include "game/scenes/prefabs/paged_grid.hpp"
#include "game/scenes/prefabs/screen_parts.hpp"
#include "game/shell/back_key_routing.hpp"
#include "game/shell/pointer_enter_script_with_back.hpp"

namespace game {
namespace {

using namespace screen_parts;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using Browser = engine::Ref<UserStageManager>;

// The grid: pages of two columns by three rows of cards.
constexpr int kColumns = 2;
// Two columns by three rows make 6 cards a page, so 14 pages hold 84 cards, enough for 80 stages
// and the plus sign.
constexpr int kRows = 3;
// Enough pages for the longest list the server sends (80), and the plus sign after it.
constexpr int kPages = 14;
constexpr Vector2 kCellSize{330, 240};
constexpr Vector2 kCellSpacing{16, 14};
// One gap fewer than there are columns: 330 * 2 + 16 * 1 = 676 wide. The page height below follows
// the same rule: 240 * 3 + 14 * 2 = 748.
constexpr Vector2 kRowSize{kCellSize.x * kColumns + kCellSpacing.x * (kColumns - 1), kCellSize.y};
constexpr Vector2 kPageSize{kRowSize.x, kCellSize.y* kRows + kCellSpacing.y*(kRows - 1)};
// A page 748 high centred here reaches from -440 up to 308, just short of the filter row, whose
// lower edge is at 346 - 35 = 311. A change to the cell height or the row count has to keep this
// clear.
constexpr float kGridY = -66;
// A stage is seen through a camera 39.4 units wide and 70 high.
constexpr float kPreviewHeight = 220;
constexpr Vector2 kPreviewSize{kPreviewHeight * 39.4f / 70.0f, kPreviewHeight};

const engine::Color kPublished = engine::Color::FromBytes(0x4C, 0xA8, 0x5A);
const engine::Color kEditing = engine::Color::FromBytes(0x9B, 0x8F, 0x7E);
const engine::Color kWarning = engine::Color::FromBytes(0xC0, 0x39, 0x2B);

// A decoration that never takes a tap: with raycasts off, the press goes to the button behind it.
// An empty art name leaves the image without a sprite, as for the tab marks and the red strip on
// hidden stages, where only the tint is wanted.
engine::Image* Picture(const std::string& name, engine::Transform& parent, const std::string& art,
                       Vector2 position, Vector2 size, engine::Color tint = engine::Color::white()) {
    auto* image = Element(name, parent, {0.5f, 0.5f}, position, size)->AddComponent<engine::Image>();
    if (!art.empty()) image->setSprite(engine::Sprite::Load(art));
    image->setColor(tint);
    image->setRaycastTarget(false);
    return image;
}

engine::Text* LeftLabel(const std::string& name, engine::Transform& parent, Vector2 position, Vector2 size,
                        int fontSize) {
    engine::Text* label = Label(name, parent, "", position, size, fontSize);
    // The counts differ in length, so they are aligned at the side next to their icon.
    label->setAlignment(engine::TextAnchor::MiddleLeft);
    return label;
}

// A button whose press the browser answers with its own sound (or none).
engine::Button* Pressable(const std::string& name, engine::Transform& parent, Vector2 position, Vector2 size,
                          const char* art, std::function<void()> onPress) {
    // Unlike Picture, this leaves the image's raycast setting alone, as the button needs to be
    // hit. The image is on the button's own object, which is where ImageOf looks for it.
    GameObject* object = Element(name, parent, {0.5f, 0.5f}, position, size);
    object->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load(art));
    auto* button = object->AddComponent<engine::Button>();
    button->onClick.AddListener(std::move(onPress));
    object->AddComponent<PointerEnterScriptWithBack>();
    return button;
}

// Valid for buttons made by Pressable, which puts an image on the same object. The browser's lists
// keep these images and not the buttons.
engine::Image* ImageOf(engine::Button* button) {
    return button->gameObject().GetComponent<engine::Image>();
}

// One card: the preview on the left; title, author, counts, clear rate and state on the right;
// the empty face over it all.
void MakeCell(engine::Transform& slot, int index) {
    // Names count from 1 while the index counts from 0, so index 0 becomes "Cell1".
    GameObject* cell = GameObject::Create("Cell" + std::to_string(index + 1), &slot);
    RectTransform::Of(*cell).StretchToParent();
    cell->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load("art/tile.svg"));
    auto* info = cell->AddComponent<StageInfoScript>();
    // The listener holds a Ref and tests it, so a press that arrives after the card is gone does
    // nothing. A raw pointer would give no such sign.
    engine::Ref<StageInfoScript> tap = info;
    cell->AddComponent<engine::Button>()->onClick.AddListener([tap] {
        if (tap) tap->LoadStage();
    });
    // A finger resting on the grid to turn its page would otherwise leave a card swollen.
    cell->AddComponent<PointerEnterScriptWithBack>();
    engine::Transform& inside = cell->transform();

    // The frame is 12 wider and 8 higher than the preview, which leaves a border of 6 at the sides
    // and 4 above and below.
    engine::Image* frame =
        Picture("PreviewFrame", inside, "art/field.svg", {-90, 2}, {kPreviewSize.x + 12, kPreviewSize.y + 8});
    GameObject* preview = Element("CopyPanel", frame->transform(), {0.5f, 0.5f}, {0, 0}, kPreviewSize);
    CopyManager::FitPreviewArea(preview->transform(), kPreviewHeight);
    // The info script gets its parts by assignment and not by name, so objects may be renamed
    // here, but a new part has to be assigned as well.
    info->copyPanelTra = preview;

    engine::Image* titleFrame = Picture("TitleFrame", inside, "art/field.svg", {72, 84}, {170, 46});
    info->titleText = Label("Title", titleFrame->transform(), "", {0, 1}, {160, 40}, 20);
    info->userNameText = Label("Author", inside, "", {72, 48}, {170, 30}, 18);
    Picture("FavoIcon", inside, "art/heart.svg", {14, 14}, {28, 28});
    info->favoText = LeftLabel("Favorites", inside, {94, 14}, {124, 30}, 22);
    Picture("PlayIcon", inside, "art/icon_play.svg", {14, -20}, {28, 28});
    info->playText = LeftLabel("Plays", inside, {94, -20}, {124, 30}, 22);
    Picture("ClearIcon", inside, "art/check.svg", {14, -54}, {28, 28});
    info->percentText = LeftLabel("ClearRate", inside, {94, -54}, {124, 30}, 20);

    // The published and editing pills share one place and size, so they are meant to be shown one
    // at a time; with both active, the later one would cover the first.
    engine::Image* published =
        Picture("Published", inside, "art/count_pill.svg", {72, -92}, {150, 38}, kPublished);
    Words("Text", published->transform(), "Published", "公開中", {0, 1}, {140, 32}, 18)
        ->setColor(engine::Color::white());
    info->publishedObj = &published->gameObject();
    engine::Image* editing = Picture("InEdit", inside, "art/count_pill.svg", {72, -92}, {150, 38}, kEditing);
    Words("Text", editing->transform(), "Editing", "編集中", {0, 1}, {140, 32}, 18)
        ->setColor(engine::Color::white());
    info->inEditObj = &editing->gameObject();

    // Made after the two pills and wide enough at 316 to cover them, so the reason for hiding a
    // stage replaces its state. The slight transparency comes from the alpha of 0.92.
    engine::Image* hidden = Picture("Hidden", inside, "", {0, -92}, {316, 44},
                                    engine::Color(kWarning.r, kWarning.g, kWarning.b, 0.92f));
    info->hiddenText = Label("Reason", hidden->transform(), "", {0, 0}, {304, 40}, 16);
    info->hiddenText->setColor(engine::Color::white());
    // A reason can be longer than one line of 304 units.
    info->hiddenText->setWrap(true);
    info->hiddenObj = &hidden->gameObject();
    hidden->gameObject().SetActive(false);

    // As large as the whole cell and made last, so it hides whatever the card would otherwise
    // show. It takes no raycasts, so a tap on the plus sign still reaches the card's button.
    engine::Image* empty = Picture("NoData", inside, "art/tile.svg", {0, 0}, kCellSize);
    info->noData = &empty->gameObject();
    info->plusImage =
        &Picture("Plus", empty->transform(), "art/icon_plus.svg", {0, 0}, {96, 96})->gameObject();
    // Stays the last step, when the parts of the card have been assigned to the info script.
    info->SetStageData(true);
}

// Pages, rows, slots and cards: every card is four levels below the pages' parent.
void MakePage(engine::Transform& pages, int page) {
    // A page is a one-column grid of rows, and a row is a grid of slots. The vertical gap belongs
    // to the page and the horizontal one to the row, which is why each spacing has a zero in it.
    GameObject* object = GameObject::Create("Page" + std::to_string(page + 1), &pages);
    RectTransform::Of(*object).setSizeDelta(kPageSize);
    auto* rows = object->AddComponent<engine::GridLayoutGroup>();
    rows->setCellSize(kRowSize);
    rows->setSpacing({0, kCellSpacing.y});
    rows->setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    rows->setConstraintCount(1);
    for (int r = 0; r < kRows; ++r) {
        GameObject* row = GameObject::Create("Row" + std::to_string(r + 1), &object->transform());
        RectTransform::Of(*row).setSizeDelta(kRowSize);
        auto* slots = row->AddComponent<engine::GridLayoutGroup>();
        slots->setCellSize(kCellSize);
        slots->setSpacing({kCellSpacing.x, 0});
        slots->setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
        slots->setConstraintCount(kColumns);
        for (int c = 0; c < kColumns; ++c) {
            GameObject* slot = GameObject::Create("Slot" + std::to_string(c + 1), &row->transform());
            RectTransform::Of(*slot).setSizeDelta(kCellSize);
            // Cards are numbered along the row, then down the page, then on to the next page. Page
            // 1, row 2, column 1, counted from 0, gives (1 * 3 + 2) * 2 + 1 = 11, the card named
            // "Cell12".
            MakeCell(slot->transform(), (page * kRows + r) * kColumns + c);
        }
    }
}

void MakeNameField(engine::Transform& ui, UserStageManager& browser, const Browser& ref) {
    Words("NameCaption", ui, "Your name", "あなたの名前", {-250, 536}, {180, 50}, 26);
    GameObject* object = Element("MyName", ui, {0.5f, 0.5f}, {80, 536}, {440, 70});
    object->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load("art/field.svg"));
    auto* field = object->AddComponent<engine::InputField>();
    field->setCharacterLimit(24);
    field->setTextComponent(Label("Text", object->transform(), "", {0, 0}, {410, 60}, 30));
    // Lies on the same rectangle as the typed text, so the two line up; the ink at 0.6 alpha sets
    // it apart from a real name.
    engine::Text* placeholder = Label("Placeholder", object->transform(), "No Name", {0, 0}, {410, 60}, 30);
    placeholder->setColor(engine::Color(kInk.r, kInk.g, kInk.b, 0.6f));
    field->setPlaceholder(placeholder);
    // The name is passed on when editing ends, not at each keystroke.
    field->onEndEdit.AddListener([ref](const std::string& name) {
        if (ref) ref->ChangeMyName(name);
    });
    // The field is also read by BackKey, which asks it whether the player is typing.
    browser.myNameInputField = field;
    browser.myNamePlaceholder = placeholder;
}

void MakeTabs(engine::Transform& ui, UserStageManager& browser, const Browser& ref) {
    struct Tab {
        const char* name;
        const char* english;
        const char* japanese;
        std::function<void(UserStageManager&)> press;
    };
    // The row number is the tab's index in both CategoryButtons and SelectedMarks, which are
    // filled side by side below. A tab added here needs kStageTypes raised with it, and the
    // centring of x changed.
    const std::array<Tab, UserStageManager::kStageTypes> tabs = {{
        {"HOME", "Mine", "じぶん", [](UserStageManager& b) { b.GetMyStageList(); }},
        {"RANK", "Ranking", "ランキング", [](UserStageManager& b) { b.GetStageList_Rank(); }},
        {"NEW", "New", "新着", [](UserStageManager& b) { b.GetStageList_New(); }},
        {"SEARCH", "Search", "さがす", [](UserStageManager& b) { b.OpenSearchPanel(); }},
        {"FAVORITE", "Favorites", "お気に入り", [](UserStageManager& b) { b.GetStageList_Favo(); }},
    }};
    for (int i = 0; i < UserStageManager::kStageTypes; ++i) {
        // The 2 is the middle index of five, so the tabs stand at -280, -140, 0, 140 and 280. With
        // a width of 134, a step of 140 leaves gaps of 6.
        const float x = (static_cast<float>(i) - 2.0f) * 140.0f;
        // A copy for the listener to keep: the table is a local and is gone long before the button
        // is pressed.
        auto press = tabs[i].press;
        engine::Button* button = Pressable(std::string("Tab_") + tabs[i].name, ui, {x, 446}, {134, 84},
                                           "art/button_wide.svg", [ref, press] {
                                               if (ref) press(*ref);
                                           });
        Words("Label", button->transform(), tabs[i].english, tabs[i].japanese, {0, 3}, {124, 60}, 22)
            ->setColor(engine::Color::white());
        browser.CategoryButtons.emplace_back(ImageOf(button));
        // The mark hangs under the button without touching it: the button ends at 446 - 42 = 404
        // and the mark begins at 400. As a child of the screen it can be switched on and off apart
        // from the button.
        engine::Image* mark =
            Picture(std::string("Selected_") + tabs[i].name, ui, "", {x, 396}, {96, 8}, kInk);
        browser.SelectedMarks.emplace_back(&mark->gameObject());
    }
}

void MakeRankFilters(engine::Transform& ui, UserStageManager& browser, const Browser& ref) {
    GameObject* row = Element("RankFilters", ui, {0.5f, 0.5f}, {0, 346}, {700, 70});
    const std::array<std::array<const char*, 2>, UserStageManager::kRankTypes> periods = {
        {{"Day", "日"}, {"Week", "週"}, {"Month", "月"}, {"All", "全期間"}}};
    for (int i = 0; i < UserStageManager::kRankTypes; ++i) {
        // The four periods stand at -292, -180, -68 and 44. The first begins at -344, inside the
        // row's left edge at -350.
        engine::Button* button =
            Pressable(std::string("Period_") + periods[i][0], row->transform(),
                      {-292 + static_cast<float>(i) * 112, 0}, {104, 60}, "art/field.svg", [ref, i] {
                          // The loop index is captured by value and is the number the browser
                          // receives: 0 for the day up to 3 for all time.
                          if (ref) ref->ChangeRankType(i);
                      });
        Words("Label", button->transform(), periods[i][0], periods[i][1], {0, 2}, {100, 50}, 22);
        browser.RankCategoryButtons.emplace_back(ImageOf(button));
    }
    const std::array<const char*, 2> measures = {"art/heart.svg", "art/icon_play.svg"};
    for (int i = 0; i < 2; ++i) {
        // Index 0 is favourites and index 1 is plays, in the art, the name and the flag passed to
        // the browser alike. The second button ends at 296 + 46 = 342, inside the row's right edge
        // at 350.
        engine::Button* button =
            Pressable(i == 0 ? "ByFavorites" : "ByPlays", row->transform(),
                      {196 + static_cast<float>(i) * 100, 0}, {92, 60}, "art/field.svg", [ref, i] {
                          if (ref) ref->ChangeIsPlayRank(i == 1);
                      });
        Picture("Icon", button->transform(), measures[i], {0, 1}, {40, 40});
        browser.IsPlayRankButtons.emplace_back(ImageOf(button));
    }
    // The row is handed over as one object, so the filters can be shown or hidden together.
    browser.rankFilters = row;
}

// A field whose stored text shows in its placeholder once editing ends and the field empties.
engine::InputField* SearchField(const std::string& name, engine::Transform& parent, Vector2 position,
                                engine::Text*& stored, std::function<void(const std::string&)> onEnd) {
    // The label behind the field is returned through the reference parameter, the field itself as
    // the result. A caller that uses one variable for several fields has to store the label before
    // the next call overwrites it.
    GameObject* object = Element(name, parent, {0.5f, 0.5f}, position, {400, 72});
    object->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load("art/field.svg"));
    auto* field = object->AddComponent<engine::InputField>();
    field->setCharacterLimit(24);
    field->setTextComponent(Label("Text", object->transform(), "", {0, 0}, {370, 60}, 28));
    stored = Label("Stored", object->transform(), "", {0, 0}, {370, 60}, 28);
    field->setPlaceholder(stored);
    field->onEndEdit.AddListener(std::move(onEnd));
    return field;
}

GameObject* MakeSearchPanel(engine::Transform& ui, UserStageManager& browser, const Browser& ref) {
    GameObject* panel = Cover("SearchPanel", ui, {680, 1000});
    // Positions from here on are measured from the card's centre, so on a card 1000 high y runs
    // from -500 to 500. The lookup relies on Cover naming its inner object "Card".
    engine::Transform& card = *panel->transform().Find("Card");
    Words("Title", card, "Search", "さがす", {0, 440}, {600, 70}, 44);
    // Captures by reference, which holds because it is called only while this function runs. The
    // English text is part of the object's name, so changing the wording renames the caption.
    auto caption = [&](const char* english, const char* japanese, float y) {
        Words(std::string("Caption_") + english, card, english, japanese, {0, y}, {600, 44}, 26);
    };
    // Shared by the two search fields: each call to SearchField replaces it, so it is stored in
    // the browser right after each one.
    engine::Text* stored = nullptr;

    caption("By stage ID", "ステージIDで", 370);
    browser.searchInputField =
        SearchField("SearchID", card, {-90, 312}, stored, [ref](const std::string& id) {
            if (ref) ref->InputSearchID(id);
        });
    browser.inputSearchIDText = stored;
    MakeButton("SearchByID", card, {0.5f, 0.5f}, {220, 312}, {170, 72}, "Search", "検索", [ref] {
        if (ref) ref->GetStageList_Search();
    });

    caption("By author", "作者の名前で", 236);
    browser.searchInputField_Name =
        SearchField("SearchName", card, {-90, 178}, stored, [ref](const std::string& name) {
            if (ref) ref->InputSearchName(name);
        });
    browser.inputSearchIDText_Name = stored;
    MakeButton("SearchByName", card, {0.5f, 0.5f}, {220, 178}, {170, 72}, "Search", "検索", [ref] {
        if (ref) ref->GetStageList_SearchByName();
    });

    caption("By clear rate", "クリア率で", 100);
    const std::array<std::array<const char*, 2>, UserStageManager::kRankTypes> periods = {
        {{"Day", "日"}, {"Week", "週"}, {"Month", "月"}, {"All", "全期間"}}};
    // Four buttons in steps of 124, centred on the card: -186, -62, 62 and 186.
    for (int i = 0; i < UserStageManager::kRankTypes; ++i) {
        engine::Button* button =
            Pressable(std::string("SearchPeriod_") + periods[i][0], card,
                      {-186 + static_cast<float>(i) * 124, 40}, {114, 60}, "art/field.svg", [ref, i] {
                          if (ref) ref->ChangeRankType_Search(i);
                      });
        ImageOf(button)->setColor(kInk);
        // The list takes the label and not the button's image, unlike the ranking filters on the
        // main screen. The background has a fixed ink colour, so the label is the part left to
        // mark the choice.
        browser.RankTypeButtons_Search.emplace_back(
            Words("Label", button->transform(), periods[i][0], periods[i][1], {0, 2}, {104, 50}, 24));
    }
    const std::array<const char*, 2> measures = {"art/heart.svg", "art/icon_play.svg"};
    for (int i = 0; i < 2; ++i) {
        engine::Button* button =
            Pressable(i == 0 ? "SearchByFavorites" : "SearchByPlays", card,
                      {-60 + static_cast<float>(i) * 120, -34}, {100, 60}, "art/field.svg", [ref, i] {
                          if (ref) ref->ChangeIsPlayRankButton_Search(i == 1);
                      });
        ImageOf(button)->setColor(kInk);
        // As with the periods, the icon goes into the list and not the dark button behind it.
        // Index 1 again stands for plays.
        browser.IsPlayRankButton_Search.emplace_back(
            Picture("Icon", button->transform(), measures[i], {0, 1}, {42, 42}));
    }
    // The buttons come from the browser's table of percentages, so a longer table makes more of
    // them without a change here, though a further row would need room above the text at -268.
    for (int i = 0; i < static_cast<int>(std::size(UserStageManager::PercentsByLevel)); ++i) {
        // Three to a row, in steps of 200 across and 74 down. Index 4 gives 4 % 3 = 1 and 4 / 3 =
        // 1, so x = 0 and y = -186. The division is done in whole numbers before the cast; done in
        // floats, the rows would become slanted.
        const float x = -200 + static_cast<float>(i % 3) * 200;
        const float y = -112 - static_cast<float>(i / 3) * 74;
        engine::Button* button =
            Pressable("Level" + std::to_string(i), card, {x, y}, {186, 64}, "art/button_wide.svg", [ref, i] {
                if (ref) ref->ChangeLevelIndex_Search(i);
            });
        Label("Label", button->transform(), UserStageManager::PercentsByLevel[i], {0, 3}, {176, 50}, 22)
            ->setColor(engine::Color::white());
        browser.LevelButtons_Search.emplace_back(ImageOf(button));
    }
    browser.levelPercentText = Label("LevelPercent", card, "", {0, -268}, {400, 50}, 30);
    MakeButton("SearchByRate", card, {0.5f, 0.5f}, {0, -340}, {300, 84}, "Search", "検索", [ref] {
        if (ref) ref->GetStageList_Search_Rank();
    });
    // Starts empty and is coloured as a warning, so that the search can say here why it did not
    // run.
    browser.searchMessageText = Label("Message", card, "", {0, -410}, {620, 44}, 24);
    browser.searchMessageText->setColor(kWarning);
    // The round button is made without words, and the icon is added afterwards to the object found
    // by the name "Close"; the two names have to stay the same.
    MakeButton(
        "Close", card, {0.5f, 0.5f}, {270, 440}, {84, 84}, "", "",
        [ref] {
            if (ref) ref->CloseSearchPanel();
        },
        "art/button_round.svg");
    Picture("Icon", *card.Find("Close"), "art/icon_close.svg", {0, 2}, {44, 44});
    // Hidden once it is complete; the search tab asks the browser to open it.
    panel->SetActive(false);
    return panel;
}

// Siblings made later are drawn over earlier ones, so the order of the panels here is the order in
// which they cover each other: error, update, loading.
void MakePanels(engine::Transform& ui, UserStageManager& browser, const Browser& ref) {
    GameObject* error = Cover("ErrorPanel", ui);
    Words("Text", error->transform(), "The stage server cannot be reached.\nPlease try again later.",
          "サーバーに接続できませんでした。\nしばらくしてからお試しください。", {0, 50}, {560, 160}, 32);
    MakeButton("OK", error->transform(), {0.5f, 0.5f}, {0, -100}, {240, 96}, "OK", "OK", [ref] {
        if (ref) ref->ErrorOK();
    });
    error->SetActive(false);
    browser.errorPanel = error;

    GameObject* update = Cover("UpdatePanel", ui);
    Words("Text", update->transform(),
          "This stage was made with a newer\nversion of the game. Please update.",
          "新しいバージョンで作られたステージです。\nアップデートしてください。", {0, 50}, {560, 160}, 30);
    // The button closes the notice and nothing more, as the update itself happens outside the
    // game.
    MakeButton("OK", update->transform(), {0.5f, 0.5f}, {0, -100}, {240, 96}, "OK", "OK", [ref] {
        if (ref) ref->PleaseUpdateActive(false);
    });
    update->SetActive(false);
    browser.updatePanel = update;

    // Last, so it lies over everything while the screen waits.
    GameObject* loading = Cover("LoadingPanel", ui);
    Words("Text", loading->transform(), "Connecting…", "通信中…", {0, 0}, {560, 100}, 40);
    auto* wait = loading->AddComponent<LoadingScript>();
    // The waiting script is given the error panel, which is why that panel has to be made before
    // this one.
    wait->errorPanel = error;
    loading->SetActive(false);
    browser.loadingPanel = loading;
}

// The factory behind the manager's prefab: it makes the bare object, and the scene build fills in
// the controls later.
GameObject* BuildUserStageManager() {
    GameObject* object = GameObject::Create("UserStageManager");
    object->AddComponent<UserStageManager>();
    return object;
}

// Does one thing per press, in a fixed order: end the typing, else close the error, else close the
// update notice, else go home. A panel is closed through the same call as its OK button, so key
// and button have the same effect.
void BackKey() {
    // No manager means no screen to leave, so the key is ignored.
    UserStageManager* browser = UserStageManager::Instance();
    if (!browser) return;
    // While the player types, the key ends the typing and leaves the screen as it is.
    for (engine::InputField* field : {browser->myNameInputField.get(), browser->searchInputField.get(),
                                      browser->searchInputField_Name.get()}) {
        if (field && field->isFocused()) {
            field->DeactivateInputField();
            return;
        }
    }
    if (browser->errorPanel && browser->errorPanel->activeSelf()) {
        browser->ErrorOK();
    } else if (browser->updatePanel && browser->updatePanel->activeSelf()) {
        browser->PleaseUpdateActive(false);
    } else {
        browser->BackToHome();
    }
}

}  // namespace

// The build order carries meaning twice over: later siblings cover earlier ones, and the browser
// has to exist before the controls are handed to it.
void BuildUserStageScene(engine::Scene&) {
    MakeSharedHelpers();
    MakeCamera();
    engine::Transform& canvas = MakeCanvas();
    UserStageManager* browser = UserStageManager::Ensure();
    // Without a manager there is nothing to drive the controls, so the build stops with just the
    // helpers, the camera and the canvas made.
    if (!browser) return;
    // Has to stay ahead of the Make functions, which append to the browser's lists. Entries left
    // from an earlier build would push the new buttons to the wrong indexes.
    browser->ForgetControls();
    // The listeners copy this Ref and test it before use, as they may be called when the manager
    // is gone.
    const Browser ref = browser;

    GameObject* screen = GameObject::Create("UserStage", &canvas);
    RectTransform::Of(*screen).StretchToParent();
    engine::Transform& ui = screen->transform();
    Words("Title", ui, "Player stages", "みんなのステージ", {0, 596}, {640, 70}, 44);
    MakeNameField(ui, *browser, ref);
    MakeTabs(ui, *browser, ref);
    MakeRankFilters(ui, *browser, ref);

    // The pages are made in order, so the card numbers run on from one page to the next, from 1 to
    // 84.
    PagedGrid grid = MakePagedGrid("StageGrid", ui, kPageSize, 60, {0, kGridY}, [](engine::Transform& pages) {
        for (int page = 0; page < kPages; ++page) MakePage(pages, page);
    });
    browser->stageContentTra = grid.pages;
    browser->PSR = grid.scroller;
    // The marks sit 30 below the grid's lower edge: -66 - 374 - 30 = -470. Their count comes from
    // the same constant as the pages.
    browser->pageMarks = MakePageMarks(ui, *grid.pages, {0, kGridY - kPageSize.y / 2 - 30}, kPages);

    // Anchored to the bottom edge, so this button and the next stay 80 above it on screens of
    // other heights. At -170 and 170 with a width of 310 they leave a gap of 30.
    MakeButton("Account", ui, {0.5f, 0.0f}, {-170, 80}, {310, 100}, "Account", "アカウント",
               [] { FadeTo("Account"); });
    MakeButton(
        "Back", ui, {0.5f, 0.0f}, {170, 80}, {310, 100}, "Back", "もどる",
        [ref] {
            if (ref) ref->BackToHome();
        },
        "art/button_wide_blue.svg");
    // Made after the grid and the buttons of the screen, so that it covers them when it opens.
    browser->searchPanel = MakeSearchPanel(ui, *browser, ref);
    browser->canvas_UserStage = screen;
    // The panels go on the canvas and not into the screen object, so they can appear while the
    // screen itself is still hidden. Coming later, they also lie over it.
    MakePanels(canvas, *browser, ref);
    // Setup2nd shows it.
    screen->SetActive(false);

    // The preview hook looks for this object in the scene and draws nothing without it.
    GameObject::Create("CopyManager")->AddComponent<CopyManager>()->UseObjectArt();
    GameObject::Create("UserStageScript")->AddComponent<UserStageScript>();
    GameObject::Create("IDChecker")->AddComponent<IDChecker>();
}

// Installs the hooks through which other parts of the game reach this screen, so they need not
// depend on it directly. It builds no objects itself.
void RegisterUserStageScene(engine::Runtime& runtime) {
    runtime.RegisterScene("UserStage", BuildUserStageScene);
    // The manager is registered as a prefab and not created here, so its object is made when it is
    // asked for. The parent argument is ignored, and the object is created at the top level.
    engine::Resources::Register(UserStageManager::kPrefab,
                                [](engine::Transform*) { return BuildUserStageManager(); });
    BackKeyRouting::handlers->userStage = BackKey;
    // The card's script stays free of the copying code and calls this function with a layout and
    // the area to fill.
    StageInfoScript::DrawPreview = [](const nlohmann::json& layout, GameObject& area) {
        // Asks whether a CopyManager is present before going to Instance, so a card in a scene
        // without one just keeps an empty preview.
        if (engine::FindObjectOfType<CopyManager>())
            CopyManager::Instance()->SetUICopy(layout, area.transform());
    };
}

}  // namespace game
