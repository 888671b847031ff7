/*
 * Builds the home screen in code: one helper per part creates objects under a shared canvas, fills
 * in their components' fields and connects the buttons. BuildHomeScene calls the helpers in an
 * order that matters twice over, since later siblings are drawn over earlier ones and some helpers
 * need objects that others have made. The stage tiles go into lists on TitleSetting_New, and the
 * managers at the end receive the sprites and panels they work with. Click listeners outlive the
 * helpers that add them, so they hold component handles by value and test them before each call.
 */
#include "game/scenes/home_scene.hpp"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/online/user_stage_manager.hpp"
#include "game/play/star_level.hpp"
#include "game/progress/cleared_count.hpp"
#include "game/progress/editor_locker.hpp"
#include "game/progress/home_scene_manager.hpp"
#include "game/progress/one_unlock_alert.hpp"
#include "game/progress/one_unlock_manager.hpp"
#include "game/progress/page_scroll_rect.hpp"
#include "game/progress/scroll_rect_home.hpp"
#include "game/progress/stage_rect.hpp"
#include "game/progress/title_setting_new.hpp"
#include "game/progress/unlock_button_anim.hpp"
#include "game/progress/upside_down.hpp"
#include "game/save/pref_keys.hpp"
#include "game/scenes/prefabs/hint_shop.hpp"
#include "game/scenes/prefabs/link_buttons.hpp"
#include "game/scenes/prefabs/paged_grid.hpp"
#include "game/scenes/prefabs/panel_parts.hpp"
#include "game/scenes/prefabs/screen_parts.hpp"
#include "game/scenes/prefabs/title_logo.hpp"
#include "game/scenes/settings_panel_scene.hpp"
#include "game/shell/player_setting.hpp"
#include "game/shell/pointer_enter_script.hpp"
#include "game/shell/pointer_enter_script_with_back.hpp"
#include "game/shell/scene_changer.hpp"
#include "game/shell/scene_transition_manager.hpp"
#include "game/shell/settings_panel.hpp"
#include "game/shell/vibe.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using screen_parts::Element;
using screen_parts::kInk;
using screen_parts::Label;
using screen_parts::MakeCamera;
using screen_parts::PlayClick;
using screen_parts::Words;

// The stage grid: sets of fifteen, five tiles by three, one set per page.
constexpr int kSets = 8;
constexpr int kColumns = 5;
// Must stay a multiple of kColumns and agree with the three rows written into kPageSize: 5 * 3 =
// 15.
constexpr int kTilesPerSet = 15;
constexpr Vector2 kTileSize{116, 124};
// Five tiles and four gaps make a page 5 * 116 + 4 * 20 = 660 wide; three rows and two gaps make
// it 3 * 124 + 2 * 24 = 420 high.
constexpr Vector2 kTileSpacing{20, 24};
// Exactly one set wide, so that a page at rest fills the view and its neighbours stay outside.
constexpr Vector2 kPageSize{kTileSize.x * kColumns + kTileSpacing.x * (kColumns - 1),
                            kTileSize.y * 3 + kTileSpacing.y * 2};
// Together with the 660 of a page this comes to 720, the reference width set in MakeCanvas.
constexpr float kPageGap = 60;
// Used for the grid and for the page marks, so that moving one moves the other.
constexpr float kGridY = -30;

const engine::Color kUpsideInk = engine::Color::FromBytes(0x2E, 0x4A, 0x66);
// The upside-down pass is the same paper at dusk.
const engine::Color kDusk = engine::Color::FromBytes(0xB8, 0xC6, 0xDC);

// A picture that ignores touches, so laid over a button it doesn't take the tap meant for that
// button. The Image is returned for callers that tint it or keep its object.
engine::Image* Picture(const std::string& name, engine::Transform& parent, const std::string& art,
                       Vector2 position, Vector2 size, Vector2 anchor = {0.5f, 0.5f}) {
    auto* image = Element(name, parent, anchor, position, size)->AddComponent<engine::Image>();
    image->setSprite(engine::Sprite::Load(art));
    image->setRaycastTarget(false);
    return image;
}

// Unlike Picture, it leaves the image's touch setting alone, as the button needs it to be hit. An
// empty onClick adds no listener; callers pass one when the handler needs a component that sits on
// the button itself, and add the listener once that component exists.
engine::Button* MakeButton(const std::string& name, engine::Transform& parent, const std::string& art,
                           Vector2 anchor, Vector2 position, Vector2 size, std::function<void()> onClick) {
    GameObject* object = Element(name, parent, anchor, position, size);
    object->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load(art));
    auto* button = object->AddComponent<engine::Button>();
    if (onClick) button->onClick.AddListener(std::move(onClick));
    object->AddComponent<PointerEnterScript>();
    return button;
}

// Shows the sound or vibration state on a settings button's icon: its "off" picture while the
// stored flag says off.
class SettingIcon : public engine::Behaviour {
public:
    // Zero means on and any other value off, for each flag used here. That holds for kIsEnabledBGM
    // and kIsEnabledSE too, whose names suggest the opposite.
    IntPref flag;
    std::shared_ptr<engine::Sprite> on;
    std::shared_ptr<engine::Sprite> off;

protected:
    // Reads the flag again on every frame, so the icon follows a change made anywhere without
    // being told. Both sprites are loaded beforehand, which leaves just a swap to do here.
    void LateUpdate() override {
        auto* image = gameObject().GetComponent<engine::Image>();
        if (image) image->setSprite(ReadPref(flag) != 0 ? off : on);
    }
};

// The positions and sizes given to the helpers are laid out for this 720 by 1280 reference; the
// settings row, for one, is exactly 720 wide.
GameObject* MakeCanvas() {
    GameObject* object = GameObject::Create("Canvas");
    object->AddComponent<engine::Canvas>();
    object->AddComponent<engine::CanvasScaler>()->setReferenceResolution({720, 1280});
    return object;
}

// Both passes use the same paper and differ by tint alone. It fills the canvas, so it must be made
// before the parts that should show on top of it, and it lets touches through.
GameObject* Background(const std::string& name, engine::Transform& canvas, engine::Color tint) {
    GameObject* object = GameObject::Create(name, &canvas);
    RectTransform::Of(*object).StretchToParent();
    auto* image = object->AddComponent<engine::Image>();
    image->setSprite(engine::Sprite::Load("art/background_paper.svg"));
    image->setColor(tint);
    image->setRaycastTarget(false);
    return object;
}

void MakeTitle(engine::Transform& canvas) {
    // Anchored to the top edge, hence the negative y: it hangs 260 units below that edge on a
    // screen of any height.
    GameObject* holder = Element("TitleLogo", canvas, {0.5f, 1.0f}, {0, -260}, {600, 240});
    BuildTitleLogo(holder->transform());
}

// A tile: the number, a row of three stars, the check once cleared, the lock over it all, and the
// pulsing video badge on the first locked stage.
GameObject* MakeTile(engine::Transform& set, int index, bool upsideDown) {
    // The index restarts in each set, so every set begins with Tile1 to Tile15 and the same
    // numbers as labels. A tile's name alone therefore doesn't identify a stage.
    GameObject* tile = GameObject::Create("Tile" + std::to_string(index + 1), &set);
    RectTransform::Of(*tile).setSizeDelta(kTileSize);
    tile->AddComponent<engine::Image>()->setSprite(
        engine::Sprite::Load(upsideDown ? "art/tile_upside.svg" : "art/tile.svg"));
    auto* stage = tile->AddComponent<StageRect>();
    engine::Ref<StageRect> tap = stage;
    tile->AddComponent<engine::Button>()->onClick.AddListener([tap] {
        if (tap) tap->MoveScene();
    });
    // A finger resting on the grid to turn its page would otherwise leave a tile swollen.
    tile->AddComponent<PointerEnterScriptWithBack>();
    engine::Transform& inside = tile->transform();

    // The children are made from back to front: number, stars, check, lock, then the video badge,
    // which has to come after the lock to show on top of it.
    stage->levelText = Label("Number", inside, std::to_string(index + 1), {0, 14}, {110, 64}, 46);
    if (upsideDown) stage->levelText->setColor(kUpsideInk);
    // The name is taken from StageRect's constant; a literal here could drift away from it.
    GameObject* stars = Element(StageRect::kStarParentName, inside, {0.5f, 0.5f}, {0, -34}, {96, 30});
    for (int i = 0; i < 3; ++i) {
        // The stars stand at x = -30, 0 and 30. At 28 wide they leave gaps of 2 and take up 88 of
        // the holder's 96 units.
        Picture("Star" + std::to_string(i + 1), stars->transform(), "art/star_empty.svg",
                {static_cast<float>(i - 1) * 30.0f, 0}, {28, 28});
    }
    stage->check = &Picture("Check", inside, "art/check.svg", {42, 46}, {46, 46})->gameObject();
    stage->check->SetActive(false);
    // As large as the tile, but a Picture, so touches pass through it and a tap on a locked tile
    // still reaches MoveScene. This image alone doesn't block a stage.
    stage->lockObj = &Picture("Lock", inside, "art/tile_locked.svg", {0, 0}, kTileSize)->gameObject();
    stage->lockObj->SetActive(false);
    GameObject* video = Element("VideoUnlock", inside, {0.5f, 0.5f}, {0, -42}, {64, 64});
    video->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load("art/button_round.svg"));
    // Neither the badge nor its icon takes touches, so a tap on them lands on the tile's own
    // button.
    video->GetComponent<engine::Image>()->setRaycastTarget(false);
    Picture("Icon", video->transform(), "art/icon_video.svg", {0, 2}, {38, 38});
    video->AddComponent<UnlockButtonAnim>();
    // Check, lock and badge all start hidden, so a new tile looks open and uncleared until one of
    // them is switched on through the fields of StageRect.
    video->SetActive(false);
    stage->videoUnlock = video;
    return tile;
}

// One page of the scroller. With the column count fixed at five, the fifteen tiles fall into three
// rows and fill kPageSize exactly.
GameObject* MakeSet(const std::string& name, engine::Transform& pages, bool upsideDown) {
    GameObject* set = GameObject::Create(name, &pages);
    RectTransform::Of(*set).setSizeDelta(kPageSize);
    auto* grid = set->AddComponent<engine::GridLayoutGroup>();
    grid->setCellSize(kTileSize);
    grid->setSpacing(kTileSpacing);
    grid->setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->setConstraintCount(kColumns);
    for (int i = 0; i < kTilesPerSet; ++i) MakeTile(set->transform(), i, upsideDown);
    return set;
}

// The paged scroller of both passes' sets: the normal sets, then the upside-down ones once
// their pass opens. Returns the pages' parent.
GameObject* MakeGrid(engine::Transform& canvas, TitleSetting_New& grids) {
    // The callback receives the pages' parent and puts the sets into it, so the order of creation
    // is the order of the pages.
    PagedGrid grid =
        MakePagedGrid("StageGrid", canvas, kPageSize, kPageGap, {0, kGridY}, [&](engine::Transform& pages) {
            for (int i = 0; i < kSets; ++i) {
                grids.LevelsParentList.emplace_back(MakeSet("Set" + std::to_string(i + 1), pages, false));
            }
            // A second loop rather than a second line in the first: the normal sets must take
            // pages 1 to 8 and the upside-down ones 9 to 16, not alternate. Entry i of either list
            // is set i + 1 of its pass.
            for (int i = 0; i < kSets; ++i) {
                grids.LevelsParentList_UpsideDown.emplace_back(
                    MakeSet("SetUpsideDown" + std::to_string(i + 1), pages, true));
            }
        });
    // The behaviour goes on the view's object, while TitleSetting_New is given the scroller
    // itself.
    grid.view->AddComponent<ScrollRect_Home>();
    grids.scrollRect = grid.scroller;
    return grid.pages;
}

void MakeClearedCount(engine::Transform& canvas) {
    GameObject* pill = Element("Cleared", canvas, {0.5f, 1.0f}, {0, -424}, {250, 64});
    pill->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load("art/count_pill.svg"));
    pill->GetComponent<engine::Image>()->setRaycastTarget(false);
    Picture("Check", pill->transform(), "art/check.svg", {-88, 2}, {44, 44});
    // The 240 in the starting text is 2 passes * 8 sets * 15 tiles, written out by hand, so it has
    // to be changed along with those constants.
    Label("ClearedCount", pill->transform(), "0/240", {22, 0}, {170, 56}, 36)
        ->gameObject()
        .AddComponent<ClearedCount>();
}

// Music, effects and vibration along the top; the upside-down switch beside them, shown only
// where the store allows it.
void MakeSettings(engine::Transform& canvas, GameObject& normalBackground, GameObject& upsideBackground,
                  GameObject& settingsPanel) {
    GameObject* row = Element("Settings", canvas, {0.5f, 1.0f}, {0, -70}, {720, 100});
    auto* setting = row->AddComponent<PlayerSetting>();
    // The plain pointer serves for filling in fields during the build; the Ref is what the click
    // listeners keep.
    engine::Ref<PlayerSetting> settings = setting;
    // Buttons in this row stand 104 apart, which leaves 12 between them at this width. The helper
    // itself uses x = -312, -208, -104, 208 and 312, so the places at 0 and 104 stay free of its
    // own buttons.
    const Vector2 size{92, 92};
    const engine::Color onColour = engine::Color::FromBytes(0xFD, 0xCD, 0x43);
    // The icon begins with its "on" picture whatever is stored; SettingIcon puts the right one in
    // at its first LateUpdate.
    auto icon = [](engine::Transform& button, IntPref flag, const char* on, const char* off) {
        engine::Image* image = Picture("Icon", button, on, {0, 2}, {56, 56});
        auto* follow = image->gameObject().AddComponent<SettingIcon>();
        follow->flag = flag;
        follow->on = engine::Sprite::Load(on);
        follow->off = engine::Sprite::Load(off);
    };

    // PlayerSetting sits on the row and already exists, so the listener can be passed straight in.
    engine::Button* music = MakeButton("Music", row->transform(), "art/button_plain.svg", {0.5f, 0.5f},
                                       {-312, 0}, size, [settings] {
                                           if (settings) settings->BGMButton();
                                       });
    icon(music->transform(), pref_keys::kIsEnabledBGM, "art/icon_music_on.svg", "art/icon_music_off.svg");
    engine::Button* effects = MakeButton("Effects", row->transform(), "art/button_plain.svg", {0.5f, 0.5f},
                                         {-208, 0}, size, [settings] {
                                             if (settings) settings->SEButton();
                                         });
    icon(effects->transform(), pref_keys::kIsEnabledSE, "art/icon_sound_on.svg", "art/icon_sound_off.svg");
    // Both start in the "on" colour; PlayerSetting whitens the ones that are off.
    setting->bgm = music->gameObject().GetComponent<engine::Image>();
    setting->bgm->setColor(onColour);
    setting->se = effects->gameObject().GetComponent<engine::Image>();
    setting->se->setColor(onColour);

    // Made without a listener because Vibe is added to this very button further down; the listener
    // follows once there is a component to refer to.
    engine::Button* vibration =
        MakeButton("Vibration", row->transform(), "art/button_plain.svg", {0.5f, 0.5f}, {312, 0}, size, {});
    // The "on" colour is the vibration's mark, so that the three switches read alike.
    engine::Image* mark = Picture("On", vibration->transform(), "art/button_plain.svg", {0, 0}, size);
    mark->setColor(onColour);
    // Added after the mark, which is as large as the button and would otherwise cover the icon.
    icon(vibration->transform(), pref_keys::kIsNoVibe, "art/icon_vibe.svg", "art/icon_vibe_off.svg");
    auto* vibe = vibration->gameObject().AddComponent<Vibe>();
    vibe->vibeMark = &mark->gameObject();
    engine::Ref<Vibe> vibeRef = vibe;
    vibration->onClick.AddListener([vibeRef] {
        if (vibeRef) vibeRef->VibeButton();
    });

    // The rest of the settings wait behind one gear, so the row stays short.
    engine::Ref<SettingsPanel> panel = settingsPanel.GetComponent<SettingsPanel>();
    // Opens the component looked up on the panel's root, which is why the panel has to be built
    // before this row. With an empty Ref the click still sounds but nothing opens.
    engine::Button* gear = MakeButton("SettingsButton", row->transform(), "art/button_plain.svg",
                                      {0.5f, 0.5f}, {-104, 0}, size, [panel] {
                                          PlayClick();
                                          if (panel) panel->Open();
                                      });
    Picture("Icon", gear->transform(), "art/icon_settings.svg", {0, 2}, {56, 56});

    engine::Button* flip =
        MakeButton("UpsideDown", row->transform(), "art/button_plain.svg", {0.5f, 0.5f}, {208, 0}, size, {});
    Picture("Icon", flip->transform(), "art/icon_upside_down.svg", {0, 2}, {56, 56});
    auto* upsideDown = flip->gameObject().AddComponent<UpsideDown>();
    // The order counts: bg1 is the background that starts out visible, bg2 the one BuildHomeScene
    // hides.
    upsideDown->bg1 = &normalBackground;
    upsideDown->bg2 = &upsideBackground;
    engine::Ref<UpsideDown> flipRef = upsideDown;
    flip->onClick.AddListener([flipRef] {
        PlayClick();
        if (flipRef) flipRef->Change();
    });
    AddLinkButtons(row->transform());
}

// The ways into the player stages and the editor; the editor waits behind its lock.
void MakeWaysOut(engine::Transform& canvas) {
    // Centred at -170 and 170, two buttons of this width leave 30 between them and span 650 of the
    // 720 reference units.
    const Vector2 size{310, 112};
    auto wayOut = [&](const std::string& name, float x, const char* art, const char* iconArt,
                      const std::string& english, const std::string& japanese, const std::string& scene) {
        engine::Button* button = MakeButton(name, canvas, art, {0.5f, 0.0f}, {x, 150}, size, {});
        engine::Ref<SceneChanger> changer = button->gameObject().AddComponent<SceneChanger>();
        // Copies the handle and the scene name, because the click comes long after wayOut's
        // parameters are gone.
        button->onClick.AddListener([changer, scene] {
            // A stage begins through the manager that holds it across the editor's scenes.
            if (scene == "Editor") {
                // Without a manager the tap falls through to the plain scene change below, so the
                // button still leads to the editor scene.
                if (UserStageManager* stages = UserStageManager::Ensure()) {
                    PlayClick();
                    stages->MakeNewStage();
                    return;
                }
            }
            if (changer) changer->LoadSceneWithTransition(scene);
        });
        Picture("Icon", button->transform(), iconArt, {-104, 4}, {60, 60});
        Words("Label", button->transform(), english, japanese, {34, 4}, {200, 70}, 30)
            ->setColor(engine::Color::white());
        return button;
    };
    wayOut("UserStageButton", -170, "art/button_wide.svg", "art/icon_players.svg", "Player stages",
           "みんなの\nステージ", "UserStage");
    // This button is kept, unlike the one before it, because the lock is built inside it.
    engine::Button* editor = wayOut("EditorButton", 170, "art/button_wide_blue.svg", "art/icon_edit.svg",
                                    "Make a stage", "ステージ作成", "Editor");

    // The same size as the button, so no edge of it is left open to a touch.
    GameObject* lock = Element("EditorLock", editor->transform(), {0.5f, 0.5f}, {0, 0}, size);
    // It catches the touch, so the button under it stays out of reach while locked.
    lock->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load("art/lock_plate.svg"));
    Picture("Lock", lock->transform(), "art/lock.svg", {-70, 4}, {64, 64});
    // Sits on the plate's own object: switching that object off takes the padlock and the count
    // away with it and uncovers the button.
    auto* locker = lock->AddComponent<EditorLocker>();
    locker->requiredText = Label("Required", lock->transform(), "0/10", {36, 4}, {140, 64}, 36);
    locker->requiredText->setColor(engine::Color::white());
}

// The video-unlock offer: which stage, a video button, a close button, and the line that says
// when no video can be shown.
GameObject* MakeUnlockAlert(engine::Transform& canvas) {
    using panel_parts::IconButton;
    // The alert component lives on this root, and everything shown is inside it, so one SetActive
    // on the root shows or hides the whole offer.
    GameObject* root = panel_parts::Backdrop("Alert_OneUnLock", &canvas);
    auto* alert = root->AddComponent<OneUnlockAlert>();
    engine::Ref<OneUnlockAlert> panel = alert;
    engine::Transform& inside =
        panel_parts::Picture("Panel", root->transform(), "art/panel.svg", {0, 0}, {840, 980})->transform();
    auto localized = [&](const std::string& name, const std::string& english, const std::string& japanese,
                         Vector2 position, Vector2 size, int fontSize) {
        return panel_parts::Label(name, inside, english, japanese, position, size, fontSize);
    };
    localized("Title", "Unlock this stage?", "このステージを解放する？", {0, 390}, {760, 110}, 60);
    panel_parts::Picture("Tile", inside, "art/tile.svg", {0, 130}, {300, 300});
    // Starts empty and is handed to the alert, as the stage isn't known while the screen is being
    // built.
    alert->stageText = panel_parts::Label("Stage", inside, "", {0, 140}, {280, 160}, 120);
    localized("Hint", "Watch a video to play it now", "動画を見るとすぐに遊べます", {0, -80}, {760, 80}, 44);
    // The alert gets the line's object rather than its text, so the message can be switched on and
    // off without changing its words.
    alert->noVideo = &localized("NoVideo", "No video available right now", "今は動画がありません", {0, -170},
                                {760, 80}, 44)
                          ->gameObject();
    alert->noVideo->SetActive(false);
    IconButton("Video", inside, "art/icon_video.svg", {-150, -330}, [panel] {
        if (panel) panel->VideoButton();
    });
    IconButton("Close", inside, "art/icon_close.svg", {150, -330}, [panel] {
        PlayClick();
        if (panel) panel->CloseButton();
    });
    // Left hidden; BuildHomeScene passes the root to OneUnlockManager, which can then bring it up.
    root->SetActive(false);
    return root;
}

// Helpers that outlive the scene: the first scene that asks makes them, later copies remove
// themselves. The home screen can be the first scene of a run.
void MakeSharedHelpers() {
    for (const char* prefab :
         {"Prefabs/AllAdManager", "Prefabs/FadeManager", "Prefabs/BGM", "Prefabs/SEManager"}) {
        // A prefab that isn't available is skipped, so the home screen can still be built without
        // it.
        if (engine::Resources::Exists(prefab)) engine::Resources::Instantiate(prefab);
    }
}

}  // namespace

// Some steps depend on earlier ones: the settings row needs both backgrounds and the settings
// panel, the page marks need the pages that MakeGrid returns, and OneUnlockManager needs the
// finished alert. Keep these in order when adding a part.
void BuildHomeScene(engine::Scene&) {
    MakeSharedHelpers();
    MakeCamera();
    GameObject* canvas = MakeCanvas();
    engine::Transform& ui = canvas->transform();
    GameObject* normalBackground = Background("BackGround", ui, engine::Color::white());
    GameObject* upsideBackground = Background("BackGround_UpsideDown", ui, kDusk);
    // Hidden from the start, since it is made after the normal background and would cover it.
    upsideBackground->SetActive(false);
    MakeTitle(ui);
    // Made this early for the gear button's sake; its place in front is set further down, once the
    // grid and the alert exist.
    GameObject* settingsPanel = MakeSettingsPanel(ui);
    MakeSettings(ui, *normalBackground, *upsideBackground, *settingsPanel);
    MakeClearedCount(ui);

    // Needed before the grid, as MakeGrid fills its two set lists and its scrollRect.
    auto* grids = GameObject::Create("TitleSetting_New")->AddComponent<TitleSetting_New>();
    GameObject* pages = MakeGrid(ui, *grids);
    // The marks sit 44 below the page's lower edge: -30 - 210 - 44 = -284. There are 2 * 8 = 16 of
    // them, one for each page of both passes.
    MakePageMarks(ui, *pages, {0, kGridY - kPageSize.y / 2 - 44}, 2 * kSets);
    MakeWaysOut(ui);

    // The grey sprite is the same art that MakeTile gives each star at first, so the two paths
    // should change together.
    auto* stars = GameObject::Create("StarLevel")->AddComponent<StarLevel>();
    stars->iconColourfulSprite = engine::Sprite::Load("art/star.svg");
    stars->iconGraySprite = engine::Sprite::Load("art/star_empty.svg");

    GameObject* alert = MakeUnlockAlert(ui);
    // Over the grid and its alert, under the sign-in panel.
    settingsPanel->transform().SetAsLastSibling();
    // The managers are created without a parent, outside the canvas, since they draw nothing
    // through it here.
    GameObject::Create("OneUnlockManager")->AddComponent<OneUnlockManager>()->Alert_OneUnLock = alert;
    GameObject::Create("SceneTransitionManager")->AddComponent<SceneTransitionManager>();

    // The unlock alert's video goes through the hint manager, which lives on the home screen too.
    BuildHintShop(ui, nullptr);

    // Its signObj is filled in only if the sign-in prefab exists. The instance is added to the
    // canvas last, which puts it in front of the settings panel as well.
    auto* home = GameObject::Create("HomeSceneManager")->AddComponent<HomeSceneManager>();
    // The sign-in panel lies over everything else on the home screen.
    if (engine::Resources::Exists("Prefabs/SignView")) {
        home->signObj = engine::Resources::Instantiate("Prefabs/SignView", &ui);
    }
}

}  // namespace game
