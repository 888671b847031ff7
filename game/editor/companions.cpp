// The editor's small controls: the layer button, the trash bin, the palette entries, the
// first-time panel and the cut-budget control.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/editor/editor_tutorial.hpp"
#include "game/editor/layer_manager.hpp"
#include "game/editor/ponter_down_generator.hpp"
#include "game/editor/remain_changer.hpp"
#include "game/editor/stage_eddtor_manager.hpp"
#include "game/editor/trash_manager.hpp"
#include "game/save/pref_keys.hpp"
#include "game/shell/se_manager.hpp"

namespace game {

namespace {

// Takes a pointer to a member of SEManager, so the caller names the sound without touching the
// instance. With no manager or no source set, it plays nothing.
void PlayEffect(engine::Ref<engine::AudioSource> SEManager::*effect) {
    if (SEManager* se = SEManager::Instance.get(); se && (se->*effect)) (se->*effect)->Play();
}

}  // namespace

void LayerManager::Awake() {
    Instance = this;
}

void LayerManager::UpdateLayer(int index) {
    nowLayerIndex = index;
    // Button object 1 stands for layer 2 and button object 0 for any other index, so exactly one
    // of them is meant to be active.
    if (layerButtonObj[1]) layerButtonObj[1]->SetActive(index == 2);
    if (layerButtonObj[0]) layerButtonObj[0]->SetActive(index != 2);
}

void LayerManager::LayerButtonPressed() {
    StageEdditorManager* editor = StageEdditorManager::Instance.get();
    if (!editor || !editor->CanChangeLayer()) return;
    PlayEffect(&SEManager::Click);
    // Switches between 1 and 2, and any other index goes to 2. UpdateLayer stores the result
    // first, because the next line passes that stored index to the editor.
    UpdateLayer(nowLayerIndex == 2 ? 1 : 2);
    editor->ChangeLayerIndex(nowLayerIndex);
}

void LayerManager::Describe(nlohmann::json& fields) const {
    fields["nowLayerIndex"] = nowLayerIndex;
}

bool TrashManager::Overlaps(const engine::GameObject& object) const {
    const auto* collider = object.GetComponent<engine::Collider2D>();
    const auto* bin = gameObject().GetComponent<engine::Collider2D>();
    if (!collider || !bin || !gameObject().activeInHierarchy()) return false;
    const engine::Bounds2D a = collider->bounds();
    const engine::Bounds2D b = bin->bounds();
    // Compares upright bounding boxes, so a turned shape can count as over the bin before its
    // outline reaches it. Boxes that only touch overlap too: one ending at x 2 meets one starting
    // at x 2.
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y;
}

// Returns true when the bin took the object, which the caller must then stop using.
bool TrashManager::TakeReleased(engine::GameObject& object) {
    if (!IsTrashEnable || !Overlaps(object)) return false;
    PlayEffect(&SEManager::Pon_Delete);
    object.SetActive(false);
    // Hidden and taken out of its parent before it is destroyed, so a walk over the container's
    // children no longer meets it.
    object.transform().SetParent(nullptr);
    engine::Destroy(&object);
    ShowOpen(false);
    return true;
}

void TrashManager::ShowOpen(bool shown) {
    open_ = shown;
    if (lid) lid->setSprite(shown ? open : close);
}

void TrashManager::Update() {
    StageEdditorManager* editor = StageEdditorManager::Instance.get();
    const bool over = editor && editor->selectedObj && Overlaps(*editor->selectedObj);
    // The overlap is tested on each update, but the sprite is set only when the answer changes.
    if (over != open_) ShowOpen(over);
}

void TrashManager::Describe(nlohmann::json& fields) const {
    fields["IsTrashEnable"] = IsTrashEnable;
    fields["open"] = open_;
}

void PonterDownGenerator::OnPointerDown(engine::PointerEventData& event) {
    StageEdditorManager* editor = StageEdditorManager::Instance.get();
    if (!editor || !editor->isActiveAndEnabled() || !editor->IsEnableAddObj()) return;
    PlayEffect(&SEManager::Pon_Born);
    // Raised before InstantiateObj, so the flag already stands while the new shape is being made.
    editor->IsFirstTapByGene = true;
    engine::Vector2 world;
    if (engine::Camera* camera = engine::Camera::main()) {
        // Turns the press into a world position, so the shape is born under the finger.
        world = engine::Vector2(camera->ScreenToWorldPoint({event.position.x, event.position.y, 0.0f}));
    }
    editor->InstantiateObj(ShapeIndex, world);
}

void EditorTutorial::Start() {
    // Any value other than 0 means the panel has had its turn. The mark is written on the first
    // start, not when the panel is closed.
    if (ReadPref(pref_keys::kEditorTutorial) != 0) return;
    if (tutorialPanel) tutorialPanel->SetActive(true);
    WritePref(pref_keys::kEditorTutorial, 1);
}

void RemainChanger::Awake() {
    Instance = this;
}

void RemainChanger::Show(int remain) {
    remain = std::clamp(remain, kFewestCuts, kMostCuts);
    if (remainText) remainText->setText(std::to_string(remain));
    // A plain setValue would call the slider's listeners for a number that is only being
    // displayed.
    if (slider) slider->SetValueWithoutNotify(static_cast<float>(remain));
}

void RemainChanger::ChangeRemain(float remain) {
    // The fraction is dropped before limiting, so 3.9 counts as 3. The label, the slider and the
    // editor then all receive the same whole number.
    const int cuts = std::clamp(static_cast<int>(remain), kFewestCuts, kMostCuts);
    Show(cuts);
    if (StageEdditorManager* editor = StageEdditorManager::Instance.get()) editor->ChangeRemain(cuts);
}

}  // namespace game
