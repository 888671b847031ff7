/*
 * Builds the stage editor and the screen that follows a cleared test play, object by object, and
 * registers both with the runtime. Small helpers make single elements, and the larger Make
 * functions assemble them into panels and store the pieces on the scene's manager, which works
 * them from then on. Controls hold little logic: a press finds its manager through an Instance or
 * a Ref and forwards the call, or does nothing when the manager is gone. Order matters in the
 * builders: the stage base comes first, and sliding positions are read only after a layout pass.
 */
#include "game/scenes/editor_scene.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/editor/cleaed_editor_manager.hpp"
#include "game/editor/editor_desktop_keys.hpp"
#include "game/editor/editor_tutorial.hpp"
#include "game/editor/layer_manager.hpp"
#include "game/editor/object_templates.hpp"
#include "game/editor/ponter_down_generator.hpp"
#include "game/editor/publish_checks.hpp"
#include "game/editor/remain_changer.hpp"
#include "game/editor/stage_eddtor_manager.hpp"
#include "game/editor/stage_reporter.hpp"
#include "game/editor/test_play_recorder.hpp"
#include "game/editor/trash_manager.hpp"
#include "game/online/favorite_manager.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/play/weight_manager.hpp"
#include "game/save/pref_keys.hpp"
#include "game/scenes/prefabs/stage_share_row.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/scenes/stage_scene.hpp"
#include "game/shell/back_key_routing.hpp"
#include "game/shell/pointer_enter_script.hpp"
#include "game/shell/scene_transition_manager.hpp"
#include "game/shell/text_localizer.hpp"

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

const engine::Color kInk = engine::Color::FromBytes(0x5A, 0x3E, 0x2B);
const engine::Color kPanel = engine::Color::FromBytes(0xFF, 0xFA, 0xF0).WithAlpha(0.92f);
const engine::Color kTab = engine::Color::FromBytes(0xFC, 0xEC, 0xD0);
constexpr Vector2 kCentre{0.5f, 0.5f};

// The bottom menu rests this far lower when closed: the palette goes, its tabs stay.
constexpr float kUnderMenuSlide = 190.0f;
// Closing the top menu lifts it by this much, a little under a third of its height of 190, so its
// lower part stays in view.
constexpr float kTopMenuSlide = 60.0f;
// MakeUnderMenu uses this both as the menu's height and as the height of its top edge above the
// canvas bottom. The two must agree for the open menu to rest exactly on the bottom edge.
constexpr float kUnderMenuHeight = 300.0f;
constexpr float kTopMenuHeight = 190.0f;
// The published stage's row: its ID, favourite star and report control.
constexpr float kPublishedRowY = -225.0f;

// One tab and the shapes behind it. The English name is also part of the object names, as in
// TabWood and PartsWood, so changing the wording renames those objects too. Each shape number
// becomes a tile's ShapeIndex and also selects its picture.
struct Category {
    const char* english;
    const char* japanese;
    std::vector<int> shapes;
};

// The table is built on the first call and kept, so the returned reference stays valid. Row order
// is meaningful: a row's position is the index its tab passes to ChangeCategory, and the order
// within a row is the order of the tiles on screen.
const std::vector<Category>& Palette() {
    static const std::vector<Category> palette = {
        {"Balls", "ボール", {-1, -2}},
        {"Pivots", "軸", {0, 1, 2, 3}},
        {"Wood", "木", {10, 11, 12, 13}},
        {"Metal", "金属", {20, 21, 22, 23, 24, 25}},
        {"Blocks", "ブロック", {30, 31, 32, 33, 34, 35, 36, 37, 38, 39}},
        {"Special", "特殊", {40, 41, 42, 43}},
    };
    return palette;
}

// Both anchors are set to the same point, so the element keeps the given size instead of
// stretching with its parent, and position is the offset of its pivot from that point. With anchor
// and pivot both at {0.5, 1}, for example, position {0, 0} puts the top edge against the parent's
// top edge.
GameObject* Element(const std::string& name, engine::Transform& parent, Vector2 anchor, Vector2 position,
                    Vector2 size, Vector2 pivot = kCentre) {
    GameObject* object = GameObject::Create(name, &parent);
    RectTransform& rect = RectTransform::Of(*object);
    rect.setAnchorMin(anchor);
    rect.setAnchorMax(anchor);
    rect.setPivot(pivot);
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return object;
}

// The raycast target is left as it is, so callers whose plate must not catch presses, such as the
// slider fill, the thanks toast and the no-cut strips, turn it off themselves.
engine::Image* Plate(const std::string& name, engine::Transform& parent, Vector2 anchor, Vector2 position,
                     Vector2 size, engine::Color color, Vector2 pivot = kCentre) {
    auto* image = Element(name, parent, anchor, position, size, pivot)->AddComponent<engine::Image>();
    image->setColor(color);
    return image;
}

engine::Image* Picture(const std::string& name, engine::Transform& parent, const std::string& art,
                       Vector2 position, Vector2 size) {
    auto* image = Element(name, parent, kCentre, position, size)->AddComponent<engine::Image>();
    image->setSprite(engine::Sprite::Load(art));
    // Pictures lie on top of buttons and palette tiles. One that caught the press would keep it
    // from the control beneath.
    image->setRaycastTarget(false);
    return image;
}

engine::Text* Label(const std::string& name, engine::Transform& parent, const std::string& english,
                    const std::string& japanese, Vector2 position, Vector2 size, int fontSize,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto* label = Element(name, parent, kCentre, position, size)->AddComponent<engine::Text>();
    label->setText(english);
    label->setFontSize(fontSize);
    label->setAlignment(alignment);
    label->setColor(kInk);
    label->setRaycastTarget(false);
    // Localize needs both languages, so a label without Japanese text is left out of it and keeps
    // whatever is set on it. That suits labels such as counts and verdicts, which are written
    // while the scene runs.
    if (!japanese.empty()) Localize(*label, english, japanese);
    return label;
}

// The image comes with the button on one object, so the whole sprite is the press area. An empty
// onClick is accepted and gives a button with no listener, to which the caller can add one later.
engine::Button* MakeButton(const std::string& name, engine::Transform& parent, const std::string& art,
                           Vector2 position, Vector2 size, std::function<void()> onClick) {
    GameObject* object = Element(name, parent, kCentre, position, size);
    object->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load(art));
    auto* button = object->AddComponent<engine::Button>();
    if (onClick) button->onClick.AddListener(std::move(onClick));
    object->AddComponent<PointerEnterScript>();
    return button;
}

// The icon takes 60 percent of the button's side: a button of 72 gets an icon of about 43, and one
// of 96 an icon of about 58. The size comes after the handler in the parameters, so callers that
// want the default of 84 can leave it out.
engine::Button* IconButton(const std::string& name, engine::Transform& parent, const std::string& icon,
                           Vector2 position, std::function<void()> onClick, float size = 84.0f) {
    engine::Button* button =
        MakeButton(name, parent, "art/button_round.svg", position, {size, size}, std::move(onClick));
    Picture("Icon", button->transform(), icon, {0, 0}, {size * 0.6f, size * 0.6f});
    return button;
}

// The label is 20 narrower and 16 lower than the button, so the default 300 by 96 leaves 280 by 80
// for the words. The font size is fixed at 30 whatever the button's size, so a small button needs
// short words in both languages.
engine::Button* WordButton(const std::string& name, engine::Transform& parent, const std::string& english,
                           const std::string& japanese, Vector2 position, std::function<void()> onClick,
                           const char* art = "art/button_wide.svg", Vector2 size = {300, 96}) {
    engine::Button* button = MakeButton(name, parent, art, position, size, std::move(onClick));
    Label("Label", button->transform(), english, japanese, {0, 2}, {size.x - 20, size.y - 16}, 30)
        ->setColor(engine::Color::white());
    return button;
}

// Calls a method of the running editor, if there is one.
std::function<void()> OnEditor(void (StageEdditorManager::*method)()) {
    // Only the method is captured, and the editor is looked up at each press. The handler
    // therefore never holds a pointer to an editor that a scene change has destroyed, and it acts
    // on whichever one is running.
    return [method] {
        if (StageEdditorManager* editor = StageEdditorManager::Instance.get()) (editor->*method)();
    };
}

// A panel over the whole canvas with a card in the middle; hidden.
GameObject* Dialog(const std::string& name, engine::Transform& canvas, Vector2 cardSize,
                   engine::Transform** card) {
    // The root covers the canvas and dims it, while the contents go on the card handed back
    // through the out parameter. The dialog is hidden before it is returned, so callers fill it
    // while it is inactive and whoever keeps the root shows it later.
    GameObject* root = GameObject::Create(name, &canvas);
    RectTransform::Of(*root).StretchToParent();
    root->AddComponent<engine::Image>()->setColor(engine::Color::black().WithAlpha(0.5f));
    auto* plate =
        Element("Card", root->transform(), kCentre, {0, 0}, cardSize)->AddComponent<engine::Image>();
    plate->setSprite(engine::Sprite::Load("art/panel.svg"));
    *card = &plate->transform();
    root->SetActive(false);
    return root;
}

// The track object carries the Slider, with the fill and the handle as its children. The handle is
// a square 14 larger than the track's thickness, so a track of 16 gets a knob of 30. Values are
// whole numbers, although listeners receive them as floats.
engine::Slider* MakeSlider(const std::string& name, engine::Transform& parent, Vector2 position, Vector2 size,
                           float minValue, float maxValue) {
    GameObject* object = Element(name, parent, kCentre, position, size);
    object->AddComponent<engine::Image>()->setColor(engine::Color::FromBytes(0xCD, 0xB4, 0x8A));
    auto* fill =
        Plate("Fill", object->transform(), kCentre, {0, 0}, size, engine::Color::FromBytes(0x6F, 0xA8, 0xDC));
    // The fill and the knob both let presses through to the track, where the Slider component
    // sits.
    fill->setRaycastTarget(false);
    GameObject* handle = Element("Handle", object->transform(), kCentre, {0, 0}, {size.y + 14, size.y + 14});
    auto* knob = handle->AddComponent<engine::Image>();
    knob->setSprite(engine::Sprite::Load("art/button_round.svg"));
    knob->setRaycastTarget(false);
    auto* slider = object->AddComponent<engine::Slider>();
    slider->setRange(minValue, maxValue);
    slider->setWholeNumbers(true);
    slider->setFill(fill);
    slider->setHandle(&RectTransform::Of(*handle));
    return slider;
}

// Parents that keep the stage's objects apart by kind. Both scenes make the same three.
// MakeContainers fills the struct by position, so its list must change together with the order of
// these fields.
struct Containers {
    GameObject* balls;
    GameObject* axes;
    GameObject* shapes;
};

Containers MakeContainers() {
    GameObject* root = GameObject::Create("StageObjects");
    return {GameObject::Create("Balls", &root->transform()), GameObject::Create("Axes", &root->transform()),
            GameObject::Create("PhysicsObjects", &root->transform())};
}

// Builds the two rows of editing controls and records on the editor those it has to reach later.
// The canvas passed in is really the InEditUI object, so whatever is parented to it disappears
// along with the editing controls.
void MakeTopMenu(engine::Transform& canvas, StageEdditorManager& editor) {
    GameObject* top = Element("TopMenu", canvas, {0.5f, 1.0f}, {0, 0}, {720, kTopMenuHeight}, {0.5f, 1.0f});
    auto* plate = top->AddComponent<engine::Image>();
    plate->setColor(kPanel);
    editor.topMenu = top;
    engine::Transform& t = top->transform();

    editor.quitButton = &IconButton("Quit", t, "art/icon_back.svg", {-300, 40},
                                    OnEditor(&StageEdditorManager::BackButtonPressed))
                             ->gameObject();

    GameObject* field = Element("Title", t, kCentre, {-110, 40}, {280, 64});
    field->AddComponent<engine::Image>()->setColor(engine::Color::white());
    auto* input = field->AddComponent<engine::InputField>();
    // The limit comes from the editor class, so the field and the editor's own title handling
    // share one number.
    input->setCharacterLimit(StageEdditorManager::kTitleLimit);
    auto* text =
        Label("Text", field->transform(), "", "", {0, 0}, {260, 56}, 26, engine::TextAnchor::MiddleLeft);
    // The placeholder has the same rectangle, font size and alignment as the typed text, so the
    // first typed letter appears where the hint began.
    auto* placeholder = Label("Placeholder", field->transform(), "Title", "タイトル", {0, 0}, {260, 56}, 26,
                              engine::TextAnchor::MiddleLeft);
    placeholder->setColor(kInk.WithAlpha(0.55f));
    input->setTextComponent(text);
    input->setPlaceholder(placeholder);
    // The title reaches the editor when editing ends, not at each keystroke.
    input->onEndEdit.AddListener([](const std::string& title) {
        if (StageEdditorManager* e = StageEdditorManager::Instance.get()) e->ChangeTitle(title);
    });
    editor.titleInputField = input;
    editor.titleInputFieldPlaceholder = placeholder;

    // The budget: 1 to 99 cuts.
    GameObject* remain = Element("Remain", t, kCentre, {135, 40}, {190, 80});
    editor.remainButton = remain;
    Label("Caption", remain->transform(), "Cuts", "カット数", {-30, 22}, {120, 30}, 20);
    auto* remainText = Label("Count", remain->transform(), "10", "", {62, 22}, {60, 34}, 28);
    engine::Slider* remainSlider = MakeSlider("Slider", remain->transform(), {0, -14}, {170, 16}, 1, 99);
    auto* remainChanger = remain->AddComponent<RemainChanger>();
    remainChanger->remainText = remainText;
    remainChanger->slider = remainSlider;
    // The listener holds a Ref and tests it, because the slider could still report a change after
    // the RemainChanger is gone. It is added after the text and slider fields are set, so a change
    // it hears finds both in place.
    engine::Ref<RemainChanger> changerRef = remainChanger;
    remainSlider->onValueChanged.AddListener([changerRef](float value) {
        if (changerRef) changerRef->ChangeRemain(value);
    });

    editor.playStartButton =
        &IconButton("Play", t, "art/icon_play.svg", {295, 40}, OnEditor(&StageEdditorManager::StartStage), 96)
             ->gameObject();
    // Stop is made under the same parent as the menu, but play hides that parent. BuildEditorScene
    // therefore moves it to the real canvas afterwards, finding it through playStopButton.
    engine::Button* stop = IconButton(
        "Stop", canvas, "art/icon_stop.svg", {0, 0},
        [] {
            if (StageEdditorManager* e = StageEdditorManager::Instance.get()) e->StopStage();
        },
        96);
    RectTransform& stopRect = RectTransform::Of(stop->gameObject());
    // IconButton anchors to the centre, so the anchors are moved to the top right corner and the
    // position is set again: 65 in from the right edge and 230 down from the top. Both parents
    // span the whole canvas, so these numbers mean the same before and after the move.
    stopRect.setAnchorMin({1.0f, 1.0f});
    stopRect.setAnchorMax({1.0f, 1.0f});
    stopRect.setAnchoredPosition({-65, -230});
    stop->gameObject().SetActive(false);
    editor.playStopButton = &stop->gameObject();

    // Second row: undo, redo, layer, weight, grid, help.
    IconButton("Undo", t, "art/icon_undo.svg", {-290, -45}, OnEditor(&StageEdditorManager::Undo), 72);
    IconButton("Redo", t, "art/icon_redo.svg", {-200, -45}, OnEditor(&StageEdditorManager::Redo), 72);
    GameObject* layer = Element("Layer", t, kCentre, {-110, -45}, {72, 72});
    editor.layerChangeButton = layer;
    auto* layers = layer->AddComponent<LayerManager>();
    // Front and Back lie on the same spot and call the same method, so the LayerManager decides
    // what a press means. Their places in layerButtonObj are fixed: 0 is front and 1 is back.
    for (int i = 0; i < 2; ++i) {
        engine::Button* button = IconButton(
            i == 0 ? "Front" : "Back", layer->transform(),
            i == 0 ? "art/icon_layer_front.svg" : "art/icon_layer_back.svg", {0, 0},
            [] {
                if (LayerManager* m = LayerManager::Instance.get()) m->LayerButtonPressed();
            },
            72);
        layers->layerButtonObj[static_cast<size_t>(i)] = &button->gameObject();
    }
    // This call has to follow the loop, when both entries of layerButtonObj have been filled.
    layers->UpdateLayer(1);
    engine::Button* weight = IconButton("WeightToggle", t, "art/icon_weight.svg", {-20, -45},
                                        OnEditor(&StageEdditorManager::SwitchWeightUIPosition), 72);
    editor.weightUIButton = weight->gameObject().GetComponent<engine::Image>();
    // The faded tint matches the weight panel's starting place, since BuildEditorScene leaves that
    // panel raised. Unselected palette tabs use the same alpha of 80 out of 255.
    editor.weightUIButton->setColor({1.0f, 1.0f, 1.0f, 80.0f / 255.0f});
    IconButton("Grid", t, "art/icon_grid.svg", {70, -45}, OnEditor(&StageEdditorManager::ToggleGridSnap), 72);
    // The 0.5 is fixed text in both languages, and the help panel repeats it. A different grid
    // step has to be changed in those places as well.
    editor.gridMark = Label("GridOn", t, "Grid 0.5", "グリッド 0.5", {160, -45}, {110, 40}, 20);
    editor.gridMark->gameObject().SetActive(false);
    IconButton("Help", t, "art/icon_help.svg", {290, -45}, OnEditor(&StageEdditorManager::ToggleHelp), 72);
}

// This is laid out in its lowered place, 150 to 260 below the top edge. BuildEditorScene takes
// that as the open position and then raises the panel by 140, to 10 to 120, within the 190 that
// the top menu covers.
void MakeWeightPanel(engine::Transform& canvas, StageEdditorManager& editor) {
    GameObject* panel = Element("WeightUI", canvas, {0.5f, 1.0f}, {0, -150}, {520, 110}, {0.5f, 1.0f});
    panel->AddComponent<engine::Image>()->setColor(kPanel);
    Label("Caption", panel->transform(), "Weight", "重さ", {-190, 0}, {120, 40}, 26);
    auto* value = Label("Value", panel->transform(), "1", "", {215, 0}, {60, 40}, 30);
    engine::Slider* slider = MakeSlider("Slider", panel->transform(), {20, 0}, {300, 20}, 1, 20);
    auto* weight = panel->AddComponent<WeightManager>();
    weight->weightText = value;
    weight->slider = slider;
    engine::Ref<WeightManager> weightRef = weight;
    // As with the budget slider, the listener comes after the fields it relies on and checks that
    // its component still exists.
    slider->onValueChanged.AddListener([weightRef](float v) {
        if (weightRef) weightRef->ChangeWeight(v);
    });
    editor.weightUI = panel;
}

// Each category gets a tab and a panel of tiles. PartsCategoryButtons and PartsCategory grow by
// one entry per pass, so the same index finds a tab and its panel, and that index is what
// ChangeCategory receives.
void MakeUnderMenu(engine::Transform& canvas, StageEdditorManager& editor) {
    GameObject* under = Element("UnderMenu", canvas, {0.5f, 0.0f}, {0, kUnderMenuHeight},
                                {720, kUnderMenuHeight}, {0.5f, 1.0f});
    under->AddComponent<engine::Image>()->setColor(kPanel);
    editor.underMenu = under;
    const std::vector<Category>& palette = Palette();
    const float tabWidth = 720.0f / static_cast<float>(palette.size());
    for (size_t c = 0; c < palette.size(); ++c) {
        // Tabs share the width of 720 evenly and are placed by their centres. Six categories make
        // each 120 wide, with centres from -300 to 300. Another category narrows every tab, while
        // the label's font size of 22 stays as it is.
        const float x = -360.0f + tabWidth * (static_cast<float>(c) + 0.5f);
        const int index = static_cast<int>(c);
        engine::Button* tab = MakeButton(std::string("Tab") + palette[c].english, under->transform(),
                                         "art/button_plain.svg", {x, 110}, {tabWidth - 8, 70}, [index] {
                                             if (StageEdditorManager* e = StageEdditorManager::Instance.get())
                                                 e->ChangeCategory(index);
                                         });
        Label("Label", tab->transform(), palette[c].english, palette[c].japanese, {0, 0}, {tabWidth - 14, 60},
              22);
        editor.PartsCategoryButtons.emplace_back(tab->gameObject().GetComponent<engine::Image>());

        GameObject* panel = Element(std::string("Parts") + palette[c].english, under->transform(), kCentre,
                                    {0, -40}, {720, 220});
        editor.PartsCategory.emplace_back(panel);
        const std::vector<int>& shapes = palette[c].shapes;
        for (size_t i = 0; i < shapes.size(); ++i) {
            // Tiles fill rows of six, 120 apart. In Blocks, with ten shapes, tile 7 falls in
            // column 1 of the second row, at -180, -60. There are only two rows: a category with
            // more than twelve shapes would put tile 12 on top of tile 6.
            const float ex = -300.0f + 120.0f * static_cast<float>(i % 6);
            const float ey = i < 6 ? 45.0f : -60.0f;
            GameObject* entry = Element(std::string("Shape") + std::to_string(shapes[i]), panel->transform(),
                                        kCentre, {ex, ey}, {104, 96});
            entry->AddComponent<engine::Image>()->setColor(kTab);
            entry->AddComponent<PonterDownGenerator>()->ShapeIndex = shapes[i];
            Picture("Art", entry->transform(), TemplateArt(shapes[i]), {0, 0}, {84, 76});
        }
        // The first category starts open and the others hidden. The tint of the tabs follows the
        // same test, so the bright tab and the visible panel agree from the start.
        panel->SetActive(c == 0);
        editor.PartsCategoryButtons.back()->setColor(
            c == 0 ? engine::Color::white() : engine::Color{1.0f, 1.0f, 1.0f, 80.0f / 255.0f});
    }
}

// The favourite star of a published stage: the empty star makes it a favourite, the full one
// takes that back. The scene's FavoriteManager sits beside it, awake while the star is hidden.
GameObject* MakeFavoriteToggle(engine::Transform& parent, Vector2 anchor, Vector2 position) {
    GameObject* toggle = Element("FavoUI", parent, anchor, position, {96, 96});
    toggle->AddComponent<engine::Image>()->setColor(kPanel);
    // Each call makes a FavoriteManager of its own at the root of the scene, outside the toggle,
    // so a scene should call this function once.
    auto* favorite = GameObject::Create("FavoriteManager")->AddComponent<FavoriteManager>();
    engine::Ref<FavoriteManager> ref = favorite;
    favorite->Star[0] =
        &MakeButton("NotFavorite", toggle->transform(), "art/star_empty.svg", {0, 0}, {96, 96}, [ref] {
             if (ref) ref->FavoriteButtonPressed();
         })->gameObject();
    favorite->Star[1] = &MakeButton("Favorite", toggle->transform(), "art/star.svg", {0, 0}, {96, 96}, [ref] {
                             if (ref) ref->NotFavoriteButonPressed();
                         })->gameObject();
    // The two stars share one place, so just one may be active. The toggle starts with the empty
    // star.
    favorite->Star[1]->SetActive(false);
    return toggle;
}

// Reporting somebody else's published stage: the control, the reasons and the thanks.
void MakeReport(engine::Transform& canvas) {
    // The id goes to StageReporter::Report, while the two texts are only for display. The wording
    // or the language can therefore change without changing what is reported.
    struct Reason {
        const char* id;
        const char* english;
        const char* japanese;
    };
    static constexpr Reason kReasons[] = {
        {"offensive", "Offensive", "不快な内容"},
        {"broken", "Broken or unplayable", "遊べない・壊れている"},
        {"spam", "Spam", "スパム"},
        {"stolen", "Copied from someone else", "他の人の作品のコピー"},
        {"other", "Something else", "その他"},
    };
    // The reporter has an object of its own because the button and the panel it controls both
    // start hidden.
    auto* reporter = GameObject::Create("StageReporter")->AddComponent<StageReporter>();
    engine::Ref<StageReporter> ref = reporter;

    engine::Button* open = WordButton("Report", canvas, "Report", "通報", {0, 0},
                                      [ref] {
                                          if (ref) ref->OpenReasons();
                                      },
                                      "art/button_wide_gray.svg", {150, 56});
    RectTransform& openRect = RectTransform::Of(open->gameObject());
    openRect.setAnchorMin({1.0f, 1.0f});
    openRect.setAnchorMax({1.0f, 1.0f});
    openRect.setAnchoredPosition({-200, kPublishedRowY});
    open->gameObject().SetActive(false);
    reporter->reportButton = &open->gameObject();

    engine::Transform* card = nullptr;
    GameObject* panel = Dialog("ReportPanel", canvas, {620, 900}, &card);
    Label("Heading", *card, "Report this stage", "このステージを通報", {0, 390}, {560, 60}, 36);
    Label("Why", *card, "What is wrong with it?", "どんな問題がありますか？", {0, 320}, {560, 50}, 26);
    // Five buttons, 88 high and 104 apart, run from 200 down to -216, with a gap of 16 between
    // them. A sixth would be centred at -320 and collide with the problem text at -330.
    float y = 200.0f;
    for (const Reason& reason : kReasons) {
        // The handler outlives this loop, so it captures its own copy of the id.
        const std::string id = reason.id;
        WordButton(std::string("Reason_") + reason.id, *card, reason.english, reason.japanese, {0, y},
                   [ref, id] {
                       if (ref) ref->Report(id);
                   },
                   "art/button_wide_blue.svg", {440, 88});
        y -= 104.0f;
    }
    reporter->problemText = Label("Problem", *card, "", "", {0, -330}, {560, 50}, 22);
    reporter->problemText->setWrap(true);
    WordButton("Cancel", *card, "Cancel", "やめる", {0, -385},
               [ref] {
                   if (ref) ref->CloseReasons();
               },
               "art/button_wide_gray.svg", {240, 72});
    reporter->reasonPanel = panel;

    auto* toast = Plate("ReportThanks", canvas, kCentre, {0, 200}, {560, 120}, kPanel);
    toast->setRaycastTarget(false);
    Label("Message", toast->transform(), "Thank you. We will take a look at this stage.",
          "ありがとうございます。このステージを確認します。", {0, 0}, {520, 100}, 26)
        ->setWrap(true);
    auto* group = toast->gameObject().AddComponent<engine::CanvasGroup>();
    // The toast is hidden by its alpha and not by deactivating it, so it can be faded in and out.
    // With raycasts blocked neither by the group nor by the plate, it does not catch taps in the
    // middle of the screen while it is invisible.
    group->setAlpha(0.0f);
    group->setBlocksRaycasts(false);
    reporter->thanksToast = group;
}

void MakeHelp(engine::Transform& canvas, StageEdditorManager& editor) {
    engine::Transform* card = nullptr;
    GameObject* help = Dialog("Help", canvas, {640, 760}, &card);
    Label("Heading", *card, "Editor keys", "エディタのキー", {0, 320}, {560, 60}, 36);
    // This list is plain text, not built from the key handling. A changed key or step, such as the
    // turn of 4° or the resize of 0.2, has to be changed here by hand.
    Label("Keys", *card,
          "Drag from the palette: place\n"
          "Drag: move   Drop at the bottom or in the bin: delete\n"
          "Arrows while dragging: turn 4°, resize 0.2\n"
          "Wheel: resize 0.2   Right-drag: turn 30°\n"
          "Delete: delete the picked object\n"
          "Ctrl+Z / Ctrl+Shift+Z: undo / redo\n"
          "Ctrl+C / Ctrl+V / Ctrl+D: copy / paste / duplicate\n"
          "G: snap to a 0.5 grid\n"
          "Space: start / stop test play\n"
          "F1 or ?: this help",
          "", {0, -10}, {580, 560}, 24, engine::TextAnchor::MiddleLeft)
        ->setWrap(true);
    WordButton("Close", *card, "Close", "とじる", {0, -320},
               [] {
                   if (StageEdditorManager* e = StageEdditorManager::Instance.get()) e->ToggleHelp();
               },
               "art/button_wide.svg", {240, 80});
    editor.helpPanel = help;
}

void MakePanels(engine::Transform& canvas, StageEdditorManager& editor) {
    // One variable serves every dialog in turn: each call to Dialog points it at the new card. A
    // card's contents must therefore be added before the next dialog is made, or they end up on
    // the wrong card.
    engine::Transform* card = nullptr;
    GameObject* cantAdd = Dialog("Panel_CantAdd", canvas, {600, 360}, &card);
    // The limit of 101 is written out in both languages, so it does not follow a change to the
    // limit itself.
    Label("Message", *card, "A stage holds at most 101 objects.", "置けるのは 101 個までです。", {0, 50},
          {540, 120}, 30)
        ->setWrap(true);
    engine::Ref<GameObject> cantAddRef = cantAdd;
    WordButton("OK", *card, "OK", "OK", {0, -100},
               [cantAddRef] {
                   if (cantAddRef) cantAddRef->SetActive(false);
               },
               "art/button_wide.svg", {220, 80});
    editor.panel_CantAdd = cantAdd;

    GameObject* save = Dialog("SaveCheck", canvas, {620, 560}, &card);
    Label("Message", *card, "Leave the editor?\nThe stage is kept as a draft.",
          "エディタを終わりますか？\n下書きは残ります。", {0, 170}, {560, 140}, 30)
        ->setWrap(true);
    WordButton("Save", *card, "Keep and leave", "保存して戻る", {0, 40},
               OnEditor(&StageEdditorManager::SaveStage_New));
    WordButton("New", *card, "Start a new stage", "新しく作る", {0, -80},
               OnEditor(&StageEdditorManager::DiscardDraft), "art/button_wide_gold.svg");
    // Going on editing only hides this panel and never reaches the editor. The handler needs
    // nothing but a Ref to the panel, and the OK buttons of the other messages work the same way.
    engine::Ref<GameObject> saveRef = save;
    WordButton(
        "Cancel", *card, "Go on editing", "編集を続ける", {0, -200},
        [saveRef] {
            if (saveRef) saveRef->SetActive(false);
        },
        "art/button_wide_blue.svg");
    editor.saveCheck = save;

    GameObject* activate = Dialog("ActivatePanel", canvas, {520, 240}, &card);
    Label("Message", *card, "Tap to start", "タップでスタート", {0, 0}, {480, 100}, 40);
    // The button sits on the root, which covers the canvas, and not on the card, so the tap that
    // starts the stage does not have to land on the message.
    activate->AddComponent<engine::Button>()->onClick.AddListener(
        OnEditor(&StageEdditorManager::ActivateStageObjs));
    editor.activatePanel = activate;

    GameObject* tutorial = Dialog("EditorTutorialPanel", canvas, {640, 620}, &card);
    Label(
        "Message", *card,
        "Make your own stage!\n\nDrag shapes up from the palette, drag them about, and press play to try it. "
        "Cut so that the two balls meet.",
        "ステージを作ろう！\n\n下のパーツを引き出して並べ、再生ボタンで遊んでみよう。ふたつのボールが出会えば"
        "クリア。",
        {0, 60}, {560, 400}, 30)
        ->setWrap(true);
    engine::Ref<GameObject> tutorialRef = tutorial;
    WordButton("OK", *card, "OK", "OK", {0, -230},
               [tutorialRef] {
                   if (tutorialRef) tutorialRef->SetActive(false);
               },
               "art/button_wide.svg", {220, 80});
    // On an object of its own: the panel it shows starts hidden, and a hidden object never starts.
    GameObject::Create("EditorTutorial", &canvas)->AddComponent<EditorTutorial>()->tutorialPanel = tutorial;

    // A published stage's ID and favourite toggle; the toggle waits for the stage browser.
    // A row of its own under the top bar and the top menu: the ID at the left, the star and the
    // report at the right.
    GameObject* id = Element("IdButton", canvas, {0.0f, 1.0f}, {196, kPublishedRowY}, {360, 56});
    id->AddComponent<engine::Image>()->setColor(kPanel);
    editor.idText = Label("Text", id->transform(), "ID : ", "", {0, 0}, {344, 50}, 22);
    id->SetActive(false);
    editor.idButton = id;
    GameObject* favo = MakeFavoriteToggle(canvas, {1.0f, 1.0f}, {-62, kPublishedRowY});
    favo->SetActive(false);
    editor.FavoUI = favo;

    // The no-cut areas at the sides, dark while a cut there is refused.
    for (const float side : {0.0f, 1.0f}) {
        // The side serves as both anchor and pivot, so each strip of 14 lies just inside its own
        // edge: 0 to 14 on the left, and the last 14 on the right. CantCutArias gets the left one
        // first. Both start fully transparent.
        auto* area = Plate(side == 0.0f ? "CantCutLeft" : "CantCutRight", canvas, {side, 0.5f}, {0, 0},
                           {14, 4000}, engine::Color::black().WithAlpha(0.0f), {side, 0.5f});
        // The strips must not catch the pointer, or they would take drags that begin or pass at
        // the edges.
        area->setRaycastTarget(false);
        editor.CantCutArias.emplace_back(area);
    }
}

// The bin stands in the world among the stage's objects, not on the canvas. Its area of 4 by 4
// around 16.5, 21 reaches from 14.5 to 18.5 across and from 19 to 23 up.
void MakeTrash(StageEdditorManager& editor) {
    GameObject* bin = GameObject::Create("Trash");
    bin->transform().setPosition({16.5f, 21.0f, 0.0f});
    bin->setStatic(true);
    auto* area = bin->AddComponent<engine::BoxCollider2D>();
    area->setSize({4.0f, 4.0f});
    // As a trigger, the area notices objects that overlap it without pushing them away.
    area->setIsTrigger(true);
    auto* lid = bin->AddComponent<engine::SpriteRenderer>();
    auto* trash = bin->AddComponent<TrashManager>();
    trash->close = engine::Sprite::Load("art/trash_closed.svg", 25.0f);
    trash->open = engine::Sprite::Load("art/trash_open.svg", 25.0f);
    // The lid starts closed. TrashManager keeps both sprites and the renderer, so it can swap them
    // without loading anything during a drag.
    lid->setSprite(trash->close);
    lid->setSortingOrder(-5000);
    trash->lid = lid;
    editor.trashBox = trash;
}

// Wires the scene from the bottom up: the base, the containers, the test-play manager, the editor,
// and then the panels. The editor has to exist before the panels, because each Make function that
// takes it writes its pieces straight into its fields.
void BuildEditorScene(engine::Scene&) {
    // This has to come first: the Canvas is looked up by name on the next line, and everything
    // drawn here as UI hangs from it.
    GameObject* guide = BuildStageBase();
    GameObject* canvasObject = GameObject::Find("Canvas");
    engine::Transform& canvas = canvasObject->transform();
    if (auto* c = canvasObject->GetComponent<engine::Canvas>()) c->setSortingOrder(2999);
    GameObject::Create("SceneTransitionManager")->AddComponent<SceneTransitionManager>();
    const Containers containers = MakeContainers();

    GameObject* demo = GameObject::Create("Cleaver2DDemoManager");
    auto* manager = demo->AddComponent<Cleaver2DDemoManager>();
    // The play manager is the one a stage uses, told here that it runs inside the editor.
    // TestPlayRecorder shares its object, and the editor keeps that object as DemoManagerObj.
    manager->inEditor = true;
    manager->inputSupporter = guide;
    demo->AddComponent<TestPlayRecorder>();

    GameObject* editorObject = GameObject::Create("StageEdditorManager");
    auto* editor = editorObject->AddComponent<StageEdditorManager>();
    editor->ballsTra = containers.balls;
    editor->axesTra = containers.axes;
    editor->physicsObjectsTra = containers.shapes;
    editor->DemoManagerObj = demo;
    GameObject::Create("EditorDesktopKeys")->AddComponent<EditorDesktopKeys>();

    // Everything used for editing goes under this one object, so the editor can hide it all at
    // once for a test play. The dialogs, the bin and the ID row are made outside it.
    GameObject* inEdit = GameObject::Create("InEditUI", &canvas);
    RectTransform::Of(*inEdit).StretchToParent();
    editor->InEditUI = inEdit;
    MakeWeightPanel(inEdit->transform(), *editor);
    MakeUnderMenu(inEdit->transform(), *editor);
    MakeTopMenu(inEdit->transform(), *editor);
    // The stop button lives outside the editing controls, which play hides.
    if (editor->playStopButton) editor->playStopButton->transform().SetParent(&canvas, false);
    MakeTrash(*editor);
    MakePanels(canvas, *editor);
    MakeHelp(canvas, *editor);
    MakeReport(canvas);

    // Open and closed places of the sliding panels, from where the layout puts them.
    canvasObject->GetComponent<engine::Canvas>()->UpdateLayout();
    editor->underMenuOpenY = editor->underMenu->transform().localPosition().y;
    // The tabs span 225 to 295 above the canvas bottom while the menu is open. Lowered by 190 they
    // span 35 to 105, so they can still be pressed to open it again.
    editor->underMenuClosedY = editor->underMenuOpenY - kUnderMenuSlide;
    editor->topMenuOpenY = editor->topMenu->transform().localPosition().y;
    editor->topMenuClosedY = editor->topMenuOpenY + kTopMenuSlide;
    const float weightY = editor->weightUI->transform().localPosition().y;
    // Entry 0 is the raised place and entry 1 the lowered one from the layout. The lines below
    // move the panel to entry 0, changing only y, so the weight panel starts out of the way.
    editor->WeightUIPositions = {weightY + 140.0f, weightY};
    engine::Vector3 weightAt = editor->weightUI->transform().localPosition();
    weightAt.y = editor->WeightUIPositions[0];
    editor->weightUI->transform().setLocalPosition(weightAt);
}

// Shows the cleared stage behind a card that holds one of two sets of buttons, for a draft or for
// a published stage. The manager receives both sets, the verdict text and the confirmation panel,
// and switches between them.
void BuildClearedEditorScene(engine::Scene&) {
    BuildStageBase();
    GameObject* canvasObject = GameObject::Find("Canvas");
    engine::Transform& canvas = canvasObject->transform();
    if (auto* c = canvasObject->GetComponent<engine::Canvas>()) c->setSortingOrder(2999);
    GameObject::Create("SceneTransitionManager")->AddComponent<SceneTransitionManager>();
    const Containers containers = MakeContainers();

    auto* manager = GameObject::Create("CleaedEditorManager")->AddComponent<CleaedEditorManager>();
    // The list is filled by position, so balls, axes and shapes must stay in this order.
    manager->containers = {containers.balls, containers.axes, containers.shapes};

    auto* card = Element("Card", canvas, kCentre, {0, -60}, {660, 900})->AddComponent<engine::Image>();
    card->setSprite(engine::Sprite::Load("art/panel.svg"));
    engine::Transform& t = card->transform();
    Label("Heading", t, "Cleared!", "クリア！", {0, 385}, {600, 70}, 48);
    // The verdict belongs to the card and not to either set of buttons, so a message such as the
    // published ID stays visible when the sets are exchanged.
    manager->verdictText = Label("Verdict", t, "", "", {0, -80}, {600, 80}, 24);
    manager->verdictText->setWrap(true);
    engine::Ref<CleaedEditorManager> ref = manager;

    // The player's own stage, not yet published: the checks and the way to publish.
    GameObject* own = GameObject::Create("Button_Editor", &t);
    RectTransform::Of(*own).StretchToParent();
    Label("ChecksHeading", own->transform(), "Before publishing", "公開の前に", {0, 300}, {600, 50}, 30);
    manager->checksText =
        Label("Checks", own->transform(), "", "", {0, 60}, {600, 420}, 24, engine::TextAnchor::UpperLeft);
    manager->checksText->setWrap(true);
    WordButton("BackToEditor", own->transform(), "Back to the editor", "エディタに戻る", {0, -170}, [ref] {
        if (ref) ref->BackToEditor();
    });
    // Publish only asks. AskRelease leads to the confirmation panel, and the release itself starts
    // from that panel's Confirm button.
    engine::Button* publish = WordButton(
        "Release", own->transform(), "Publish", "公開する", {0, -280},
        [ref] {
            if (ref) ref->AskRelease();
        },
        "art/button_wide_gold.svg");
    manager->releaseButton = &publish->gameObject();
    WordButton(
        "ToStages", own->transform(), "To the stages", "ステージ一覧へ", {0, -390},
        [ref] {
            if (ref) ref->BackToUserStageScene();
        },
        "art/button_wide_blue.svg");
    manager->button_Editor = own;

    // This set covers the same area of the card as Button_Editor, and neither is hidden here. The
    // manager has to keep just one of them active, or their buttons would overlap.
    GameObject* released = GameObject::Create("Button_Editor_Released", &t);
    RectTransform::Of(*released).StretchToParent();
    // Play again takes the same way as Back to the editor; only the words differ for a published
    // stage.
    WordButton("PlayAgain", released->transform(), "Play again", "もう一度", {0, -260}, [ref] {
        if (ref) ref->BackToEditor();
    });
    WordButton(
        "ToStages", released->transform(), "To the stages", "ステージ一覧へ", {0, -380},
        [ref] {
            if (ref) ref->BackToUserStageScene();
        },
        "art/button_wide_blue.svg");
    // Being a child of the published set, the star appears and disappears with it and needs no
    // switching of its own.
    MakeFavoriteToggle(released->transform(), kCentre, {0, 120});
    Label("FavoriteCaption", released->transform(), "Favourite", "お気に入り", {0, 40}, {400, 50}, 28);
    manager->button_Editor_Released = released;
    MakeStageShareRow(canvas);

    engine::Transform* confirm = nullptr;
    GameObject* check = Dialog("ReleaseCheckPanel", canvas, {620, 460}, &confirm);
    Label("Message", *confirm, "Publish this stage for every player?", "このステージを公開しますか？",
          {0, 110}, {560, 140}, 32)
        ->setWrap(true);
    engine::Button* confirmButton = WordButton(
        "Confirm", *confirm, "Publish", "公開する", {0, -40},
        [ref] {
            if (ref) ref->ReleaseCurrentStage();
        },
        "art/button_wide_gold.svg");
    // The manager needs this button itself, because it makes it unpressable while a release is on
    // its way and pressable again when the answer has come.
    manager->releaseConfirmButton = &confirmButton->gameObject();
    // Not yet just closes the panel without telling the manager, so nothing is sent and the stage
    // stays a draft.
    engine::Ref<GameObject> checkRef = check;
    WordButton(
        "Cancel", *confirm, "Not yet", "まだ", {0, -160},
        [checkRef] {
            if (checkRef) checkRef->SetActive(false);
        },
        "art/button_wide_blue.svg");
    manager->releaseCheckPanel = check;
}

// A fresh runtime that plays a stage file as a stage scene, silent.
SceneSetup DraftSetup(const StageFile& file, const std::string& sceneName) {
    // The content root is read now, from the caller's runtime, because the returned function runs
    // later on a different one. It carries the file, the scene name and this path as copies, so
    // nothing it uses depends on the caller still being there.
    const std::string content = engine::Resources::contentRoot();
    return [file, sceneName, content](engine::Runtime& runtime) {
        engine::Resources::SetContentRoot(content);
        RegisterContent(runtime);
        WritePref(pref_keys::kIsEnabledBGM, 1);
        WritePref(pref_keys::kIsEnabledSE, 1);
        // The scene builder keeps a copy of the stage for itself, so the scene can be loaded again
        // from the same data after the setup has finished. The caller chooses the scene's name.
        runtime.RegisterScene(sceneName,
                              [file](engine::Scene&) { BuildStageScene(file, StageKind::PlayerMade); });
    };
}

}  // namespace

// Call this once for a runtime before loading either scene. The names are the ones LoadScene is
// given, so they must match exactly, including the underscore in Cleared_Editor.
void RegisterEditorScenes(engine::Runtime& runtime) {
    runtime.RegisterScene("Editor", BuildEditorScene);
    runtime.RegisterScene("Cleared_Editor", BuildClearedEditorScene);
    // The back key looks up the running manager at each press, so these handlers can be set before
    // either scene exists. With no manager present the press does nothing.
    BackKeyRouting::handlers->editor = [] {
        if (StageEdditorManager* editor = StageEdditorManager::Instance.get()) editor->BackButtonPressed();
    };
    BackKeyRouting::handlers->clearedEditor = [] {
        if (CleaedEditorManager* manager = CleaedEditorManager::Instance()) manager->AndroidBack();
    };
    SetStageSetupMaker(DraftSetup);
}

}  // namespace game
