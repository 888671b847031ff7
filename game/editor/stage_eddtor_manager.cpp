/*
 * Runs the stage editor: turns pointer and key input into placing, dragging, turning, scaling and
 * removing objects, and carries the stage between scene, undo history, draft file and server.
 * Placed objects are children of three containers, and the layout is read back from those children
 * whenever it is needed. Finished edits go through CommitEdit, which takes a snapshot and saves
 * the draft; Undo and Redo go the other way, rebuilding the objects through Restore. Start
 * connects the callbacks before it opens a stage, and Update then polls the pointer. Title, cut
 * budget and server ID live in UserStageManager, the history in the session.
 */
#include "game/editor/stage_eddtor_manager.hpp"
#include "game/editor/stage_reporter.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/core/system_language.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/editor/editor_session.hpp"
#include "game/editor/held_for_editing.hpp"
#include "game/editor/layer_manager.hpp"
#include "game/editor/obj_info.hpp"
#include "game/editor/object_templates.hpp"
#include "game/editor/remain_changer.hpp"
#include "game/editor/trash_manager.hpp"
#include "game/online/favorite_manager.hpp"
#include "game/online/player_stage_calls.hpp"
#include "game/online/stage_data_save_system.hpp"
#include "game/online/user_stage_manager.hpp"
#include "game/play/button_script.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/play/off_kine_script.hpp"
#include "game/play/weight_manager.hpp"
#include "game/shell/main_sound_script.hpp"
#include "game/shell/se_manager.hpp"
#include "game/slicing/rod_rotation.hpp"

namespace game {

namespace {

constexpr float kMenuSeconds = 0.5f;
constexpr float kBackTint = 0.65f;
// White at an alpha of 80/255, about 0.31, so a button that is not chosen fades without changing
// its hue.
const engine::Color kDimmedButton{1.0f, 1.0f, 1.0f, 80.0f / 255.0f};
// Balls have negative shape indexes; Place relies on the sign to keep layer and tint settings away
// from them.
constexpr int kBallB = -2;
constexpr int kBallA = -1;
constexpr float kRadToDeg = 57.29578f;
// How far a pasted copy lands from what it copies, so both can be seen.
constexpr engine::Vector2 kPasteOffset{1.0f, -1.0f};

// Taking a pointer to member lets one helper serve any effect of SEManager. Without a manager, or
// with that source unset, it stays silent.
void PlayEffect(engine::Ref<engine::AudioSource> SEManager::*effect) {
    if (SEManager* se = SEManager::Instance.get(); se && (se->*effect)) (se->*effect)->Play();
}

void StopEffect(engine::Ref<engine::AudioSource> SEManager::*effect) {
    if (SEManager* se = SEManager::Instance.get(); se && (se->*effect)) (se->*effect)->Stop();
}

// A placed object goes from the stage at once: nothing may pick, count or write it in the rest of
// the frame, though its removal completes at the frame's end.
void RemovePlaced(engine::GameObject& object) {
    object.SetActive(false);
    object.transform().SetParent(nullptr);
    engine::Destroy(&object);
}

// The positions in the record are fixed: shape, x, y, rotation, draw order, speed, weight, layer,
// then the two scales. A change to that order has to be made here too, or values land in the wrong
// fields. The whole-number fields are cut toward zero by the casts.
ObjRecordValues ValuesOf(const ObjRecord& record) {
    ObjRecordValues values;
    values.shapeIndex = static_cast<int>(record[0]);
    values.x = static_cast<float>(record[1]);
    values.y = static_cast<float>(record[2]);
    values.rotation = static_cast<float>(record[3]);
    values.drawOrder = static_cast<int>(record[4]);
    values.speed = static_cast<float>(record[5]);
    values.weight = static_cast<int>(record[6]);
    values.layerIndex = static_cast<int>(record[7]);
    // The scale is optional in ObjRecordValues, but a record taken from a live object has one, so
    // a pasted copy keeps its size.
    values.scale = std::array<float, 2>{static_cast<float>(record[8]), static_cast<float>(record[9])};
    return values;
}

// Brings an angle into the range from 0 up to but not including 360: -4 becomes 356 and 725
// becomes 5.
float Normalised(float degrees) {
    float turned = std::fmod(degrees, 360.0f);
    if (turned < 0.0f) turned += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360 in float, which would fall
    // outside the range, so it is turned into 0.
    return turned >= 360.0f ? 0.0f : turned;
}

}  // namespace

void StageEdditorManager::Awake() {
    Instance = this;
}

// Cleared only while it still points here, so an editor that has since taken over Instance is not
// wiped out by the old one going away.
void StageEdditorManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

// The manager on the assigned object comes first, the global instance is the fallback. The result
// can be null, and the callers here test it.
Cleaver2DDemoManager* StageEdditorManager::DemoManager() const {
    if (DemoManagerObj) {
        if (auto* manager = DemoManagerObj->GetComponent<Cleaver2DDemoManager>()) return manager;
    }
    return Cleaver2DDemoManager::Instance.get();
}

void StageEdditorManager::PlayClick() {
    PlayEffect(&SEManager::Click);
}

// Without a main camera this gives the origin, not an error.
engine::Vector2 StageEdditorManager::PointerWorld() const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    return engine::Vector2(camera->ScreenToWorldPoint(engine::Input::mousePosition()));
}

// Null means that the container for this kind of shape is not assigned; instantiateShapeOf then
// places nothing.
engine::Transform* StageEdditorManager::ContainerFor(int shapeIndex) const {
    switch (ContainerOf(shapeIndex)) {
        case TemplateContainer::Balls:
            return ballsTra ? &ballsTra->transform() : nullptr;
        case TemplateContainer::Axes:
            return axesTra ? &axesTra->transform() : nullptr;
        case TemplateContainer::PhysicsObjects:
            return physicsObjectsTra ? &physicsObjectsTra->transform() : nullptr;
    }
    return nullptr;
}

// Returns a separate list, so callers may detach or destroy objects while walking it. The order is
// balls, axes, physics objects, and child order within each; saved layouts and the picked index in
// a snapshot both depend on it.
std::vector<engine::GameObject*> StageEdditorManager::PlacedObjects() const {
    std::vector<engine::GameObject*> placed;
    for (const auto& container : {ballsTra, axesTra, physicsObjectsTra}) {
        if (!container) continue;
        for (engine::Transform* child : container->transform().children()) {
            // An object awaiting destruction can still hang in its container until the frame ends,
            // and must not be counted or saved.
            if (!child->gameObject().isBeingDestroyed()) placed.push_back(&child->gameObject());
        }
    }
    return placed;
}

int StageEdditorManager::PlacedCount() const {
    return static_cast<int>(PlacedObjects().size());
}

// Placed objects hold still while the stage is edited; play lets them go.
void StageEdditorManager::HoldStill(engine::GameObject& object) {
    // Motors wait for play too: a turning axle would turn the stage being edited.
    if (auto* motor = object.GetComponent<RodRotation>()) motor->setEnabled(false);
    // Static bodies and those already kinematic are left as they are. HeldForEditing is therefore
    // added just to bodies that were frozen here, which keeps them apart from bodies that are
    // kinematic by their template.
    auto* body = object.GetComponent<engine::Rigidbody2D>();
    if (!body || object.isStatic() || body->isKinematic()) return;
    body->setIsKinematic(true);
    object.AddComponent<HeldForEditing>();
}

// Common way in for new, loaded and pasted objects, so all of them are held still from the start.
// Returns null, after a warning, when there is no container or no template; callers must test for
// it.
engine::GameObject* StageEdditorManager::instantiateShapeOf(int shapeIndex) {
    engine::Transform* container = ContainerFor(shapeIndex);
    engine::GameObject* object = container ? InstantiateShapeOf(shapeIndex, container) : nullptr;
    if (!object) {
        engine::Log::Warning("shape " + std::to_string(shapeIndex) + " has no template; nothing is placed");
        return nullptr;
    }
    if (shapeIndex == kBallB) object->setName("Ball_B");
    HoldStill(*object);
    return object;
}

// Makes the new object both the dragged and the picked one. No snapshot is taken here: the release
// of the button in hitCheck commits it, so placing and the first drag are one undo step. The
// object limit is not tested here.
void StageEdditorManager::InstantiateObj(int index, engine::Vector2 position) {
    engine::GameObject* object = instantiateShapeOf(index);
    if (!object) return;
    selectedObj = object;
    setPreSelectObj(object);
    // The new object sits under the pointer, so the drag goes on from its centre.
    gapToCenter = {0.0f, 0.0f};
    object->transform().setPosition({position.x, position.y, 0.0f});
    if (auto* sprite = object->GetComponent<engine::SpriteRenderer>())
        sprite->setSortingOrder(currentSortingOrder);
    // The counter holds the next free draw order, so a later object is drawn above the ones before
    // it.
    ++currentSortingOrder;
}

// Not a pure question: when the limit is reached it also opens the panel that tells the player so.
bool StageEdditorManager::IsEnableAddObj() {
    if (PlacedCount() >= kObjectLimit) {
        if (panel_CantAdd) panel_CantAdd->SetActive(true);
        return false;
    }
    return true;
}

// The picked object outlives the drag: selectedObj is dropped on release, while this one stays the
// target for weight, layer, copy and delete. Passing null clears the pick and leaves the weight
// and layer controls showing what they did.
void StageEdditorManager::setPreSelectObj(engine::GameObject* obj) {
    preSelectedObj = obj;
    const ObjInfo* info = obj ? obj->GetComponent<ObjInfo>() : nullptr;
    if (!info) return;
    if (WeightManager* weight = WeightManager::Instance.get())
        weight->UpdateWeight(static_cast<float>(info->Weight));
    if (LayerManager* layer = LayerManager::Instance.get()) layer->UpdateLayer(info->LayerIndex);
}

// Built from the live objects at each call, so it holds their present positions and settings. An
// object without an ObjInfo is skipped.
std::vector<ObjRecord> StageEdditorManager::GetCurrentObjInfoByDoubleArrayList() const {
    std::vector<ObjRecord> layout;
    for (engine::GameObject* object : PlacedObjects()) {
        if (const auto* info = object->GetComponent<ObjInfo>())
            layout.push_back(info->GetObjInfoByDoubleArray());
    }
    return layout;
}

// Applies a record to an object fresh from its template. The object must carry an ObjInfo, since
// weight and layer are stored there for the next save.
void StageEdditorManager::Place(engine::GameObject& object, const ObjRecordValues& record) {
    engine::Transform& frame = object.transform();
    frame.setPosition({record.x, record.y, 0.0f});
    frame.setRotation(record.rotation);
    auto* sprite = object.GetComponent<engine::SpriteRenderer>();
    if (sprite) sprite->setSortingOrder(record.drawOrder);
    // Keeps the counter above every order placed so far: with the counter at 5, a record of order
    // 7 moves it to 8, while one of order 2 leaves it at 5.
    currentSortingOrder = std::max(currentSortingOrder, record.drawOrder + 1);
    // The speed is stored even though HoldStill has switched the motor off, so it is in place when
    // the motor is enabled for play.
    if (auto* motor = object.GetComponent<RodRotation>()) motor->speed = record.speed;
    if (auto* held = object.GetComponent<OffKineScript>()) {
        held->Rotate(record.speed);
        held->Weight(static_cast<float>(record.weight));
    }
    auto* info = object.GetComponent<ObjInfo>();
    info->Weight = record.weight;
    // Balls have no front or back, so their layer and colour stay as the template made them.
    if (record.shapeIndex >= 0) {
        info->LayerIndex = record.layerIndex;
        const bool front = record.layerIndex == 1;
        // Scenery keeps its own physics layer whichever side it is on; on the back it is still
        // tinted.
        if (object.layer() != kSceneryLayer) object.setLayer(front ? kFrontLayer : kBackLayer);
        if (!front && sprite) sprite->setColor({kBackTint, kBackTint, kBackTint, 1.0f});
    }
    // A record without a scale leaves the size of the template.
    if (record.scale) frame.setLocalScale({(*record.scale)[0], (*record.scale)[1], 1.0f});
}

// Adds the records to whatever is already placed, so a caller that wants to replace the stage must
// call DeleteAllObjs first, as Restore does. Unreadable records are logged and the others are
// still placed.
bool StageEdditorManager::SetObjs(const nlohmann::json& layout) {
    // Started again from zero because Place raises it past the highest draw order among the
    // records.
    currentSortingOrder = 0;
    activated_ = false;
    const LayoutReadResult read = ReadLayout(layout);
    for (const RecordProblem& problem : read.problems)
        engine::Log::Warning("layout, " + DescribeProblem(problem));
    for (const ObjRecordValues& record : read.records) {
        // An index of the current range without a template is left out (a log line says so), as
        // the stage file reader does: the rest of the stage still opens.
        if (!HasObjectTemplate(record.shapeIndex)) {
            engine::Log::Warning("layout: shape " + std::to_string(record.shapeIndex) +
                                 " has no template; the record is left out");
            continue;
        }
        if (engine::GameObject* object = instantiateShapeOf(record.shapeIndex)) Place(*object, record);
    }
    // What could be read has been placed by now; the false result and the update notice tell that
    // the layout comes from a newer version.
    if (read.madeByNewerVersion) {
        if (UserStageManager* stage = UserStageManager::Instance()) stage->PleaseUpdateActive(true);
        return false;
    }
    return true;
}

// Both selections are dropped along with the objects, so nothing goes on acting on a removed one.
// Restore has to pick again afterwards for the same reason.
void StageEdditorManager::DeleteAllObjs() {
    for (engine::GameObject* object : PlacedObjects()) RemovePlaced(*object);
    selectedObj = nullptr;
    preSelectedObj = nullptr;
    activated_ = false;
}

// Angle in degrees from p1 to p2, between -180 and 180: from (0, 0) to (0, 1) it is 90. The order
// of the points matters, as swapping them turns the result by half a circle.
float StageEdditorManager::getDirection(engine::Vector2 p1, engine::Vector2 p2) {
    return std::atan2(p2.y - p1.y, p2.x - p1.x) * kRadToDeg;
}

// Adds the change of direction since the gesture began to the starting rotation and cuts it to
// steps of 30 degrees. With 10, 80 and 20 the sum is 70, which is cut to 60 and gives 59.93. The
// cut goes toward zero, so sums between -30 and 30 all give -0.07.
float StageEdditorManager::TurnedRotation(float originalRotation, float dir, float originalDirection) {
    return std::trunc((originalRotation + dir - originalDirection) / 30.0f) * 30.0f - 0.07f;
}

// Counts fifths of the original scale. No spread gives 5, the unchanged size; a spread times ratio
// of 0.5 gives 7.5, cut to 7, or 1.4 times the size; a product of -2 would give -5 and is raised
// to 1.
int StageEdditorManager::PinchSteps(float spreadPixels, float ratio) {
    // A fast pinch can spread past a whole scale's worth inward; a step count of 0 or less would
    // be a shape the physics refuses.
    return std::max(1, static_cast<int>(std::trunc((spreadPixels * ratio + 1.0f) * 5.0f)));
}

// Both balls and the shapes 0 and 1 keep their size, as does anything without an ObjInfo.
bool StageEdditorManager::canChangeScale(const engine::GameObject& obj) const {
    const auto* info = obj.GetComponent<ObjInfo>();
    return info && info->ShapeIndex != kBallB && info->ShapeIndex != kBallA && info->ShapeIndex != 0 &&
           info->ShapeIndex != 1;
}

// Growing is allowed while at least one axis is at 3 or less.
bool StageEdditorManager::canChangeScaleBig(const engine::GameObject& obj) const {
    const engine::Vector3 scale = obj.transform().localScale();
    return obj.GetComponent<ObjInfo>() && (scale.x <= 3.0f || scale.y <= 3.0f);
}

// Shrinking needs both axes above 0.5, so the thinner side decides.
bool StageEdditorManager::canChangeScaleSmall(const engine::GameObject& obj) const {
    const engine::Vector3 scale = obj.transform().localScale();
    return obj.GetComponent<ObjInfo>() && scale.x > 0.5f && scale.y > 0.5f;
}

// The new size is worked out from originalScale, not from the present scale, so calling this again
// during one pinch does not multiply the change. originalScale must hold the size from before the
// pinch. The limits are tested on the present scale; a spread of zero takes the shrinking test.
void StageEdditorManager::PinchObject(engine::GameObject& obj, float spreadPixels) {
    if (!canChangeScale(obj)) return;
    if (spreadPixels > 0.0f ? !canChangeScaleBig(obj) : !canChangeScaleSmall(obj)) return;
    const float k = static_cast<float>(PinchSteps(spreadPixels, scaleUpRatio));
    obj.transform().setLocalScale({originalScale.x * k / 5.0f, originalScale.y * k / 5.0f, 1.0f});
}

// Adds the same amount to both axes instead of multiplying, so an uneven shape changes its
// proportions: 1 by 2 with a step of 0.5 becomes 1.5 by 2.5. The sign of the step chooses which
// limit is tested.
void StageEdditorManager::ScaleBy(engine::GameObject& object, float step) {
    if (!canChangeScale(object)) return;
    if (step > 0.0f ? !canChangeScaleBig(object) : !canChangeScaleSmall(object)) return;
    const engine::Vector3 scale = object.transform().localScale();
    object.transform().setLocalScale({scale.x + step, scale.y + step, 1.0f});
}

void StageEdditorManager::TurnBy(engine::GameObject& object, float degrees) {
    object.transform().setRotation(Normalised(object.transform().rotation() + degrees));
}

void StageEdditorManager::Snap(engine::GameObject& object) {
    if (!gridSnap) return;
    engine::Vector3 position = object.transform().position();
    position.x = std::round(position.x / kGridStep) * kGridStep;
    position.y = std::round(position.y / kGridStep) * kGridStep;
    object.transform().setPosition(position);
}

// Handles one of three phases in a frame: press picks, hold drags, release drops and commits. The
// press branch always returns, so dragging begins on a later frame.
void StageEdditorManager::hitCheck() {
    const engine::Vector2 point = PointerWorld();
    if (engine::Input::GetMouseButtonDown(0)) {
        // A press on the controls belongs to them (a palette press places its own object).
        if (engine::EventSystem::IsPointerOverUI()) return;
        // A press on empty space brings the menus back and leaves the picked object as it was, so
        // its weight and layer can still be changed.
        if (!engine::Physics2D::OverlapPoint(point)) {
            SwitchUnderMenuPosition(true);
            return;
        }
        const std::vector<engine::RaycastHit2D> hits =
            engine::Physics2D::RaycastAll(point, {0.0f, 1.0f}, 1.0f);
        engine::Log::Info("HitObjects.Length : " + std::to_string(hits.size()));
        engine::GameObject* picked = nullptr;
        // The highest sorting order wins, which is the sprite drawn in front. Starting at -1
        // leaves out sprites with a negative order, and on a tie the earlier hit stays.
        int best = -1;
        for (const engine::RaycastHit2D& hit : hits) {
            if (!hit.collider) continue;
            engine::GameObject& object = hit.collider->gameObject();
            const auto* sprite = object.GetComponent<engine::SpriteRenderer>();
            // An object without a sprite has no draw order to compare; the name no_raycast takes
            // an object out of picking by hand.
            if (!sprite || object.name() == "no_raycast") continue;
            if (sprite->sortingOrder() > best) {
                best = sprite->sortingOrder();
                picked = &object;
            }
        }
        if (!picked) return;
        selectedObj = picked;
        SwitchUnderMenuPosition(false);
        setPreSelectObj(picked);
        // Remembers where the object was grabbed, so it does not jump to the pointer. With the
        // centre at (2, 1) and a press at (1.5, 1) the gap is (0.5, 0); a pointer at (3, 3) then
        // puts the centre at (3.5, 3).
        gapToCenter = engine::Vector2(picked->transform().position()) - point;
        return;
    }
    // Also reached after a press on the controls. That is how an object just made from the palette
    // follows the pointer; with nothing selected, objMove returns at once.
    if (engine::Input::GetMouseButton(0)) {
        objMove();
        return;
    }
    // A release with nothing selected is no edit, so clicks on menus or empty space add nothing to
    // the history.
    if (engine::Input::GetMouseButtonUp(0) && selectedObj) {
        engine::GameObject& object = *selectedObj;
        // The trash box is asked first, and the height test is skipped when it took the object, so
        // that one object is not removed twice.
        const bool trashed = trashBox && trashBox->TakeReleased(object);
        if (!trashed && object.transform().position().y < kDeleteBelowY && object.name() != "Trash") {
            RemovePlaced(object);
        }
        selectedObj = nullptr;
        // Works once: after the first release the menus open again and the flag is cleared.
        if (IsFirstTapByGene) {
            IsFirstTapByGene = false;
            SwitchUnderMenuPosition(true);
        }
        // Committing on release makes a whole drag, with its turns and scalings, a single undo
        // step. It has to follow the removal above, so the snapshot no longer holds a discarded
        // object.
        CommitEdit();
    }
}

// The position is computed anew from the pointer in each call, so snapping never builds up: a slow
// drag still reaches the next grid point once the pointer has gone far enough.
void StageEdditorManager::objMove() {
    if (!selectedObj) return;
    engine::GameObject& object = *selectedObj;
    const engine::Vector2 point = PointerWorld() + gapToCenter;
    object.transform().setPosition({point.x, point.y, 0.0f});
    Snap(object);
    using engine::Input;
    using engine::KeyCode;
    // The keys act only during a drag, and one at a time: right wins over left, then up, then
    // down. The change is applied on each frame the key is held.
    if (Input::GetKey(KeyCode::RightArrow)) {
        TurnBy(object, -4.0f);
    } else if (Input::GetKey(KeyCode::LeftArrow)) {
        TurnBy(object, 4.0f);
    } else if (Input::GetKey(KeyCode::UpArrow)) {
        ScaleBy(object, kKeyScaleStep);
    } else if (Input::GetKey(KeyCode::DownArrow)) {
        ScaleBy(object, -kKeyScaleStep);
    }
}

// Acts on the picked object, so it works after the drag has ended. ObjInfo holds the value that is
// saved; an OffKineScript, where there is one, gets it as well so that it takes effect.
void StageEdditorManager::ChangeWeight(int weight) {
    if (!preSelectedObj) return;
    auto* info = preSelectedObj->GetComponent<ObjInfo>();
    if (!info) return;
    info->Weight = weight;
    if (auto* held = preSelectedObj->GetComponent<OffKineScript>()) held->Weight(static_cast<float>(weight));
    CommitEdit();
}

// Balls and objects with an OffKineScript have no choice of layer. Without the ball container a
// ball could not be told apart, so the answer is no.
bool StageEdditorManager::CanChangeLayer() const {
    if (!preSelectedObj || !ballsTra) return false;
    if (preSelectedObj->transform().parent() == &ballsTra->transform()) return false;
    return !preSelectedObj->GetComponent<OffKineScript>();
}

void StageEdditorManager::ChangeLayerIndex(int index) {
    if (!preSelectedObj) return;
    auto* info = preSelectedObj->GetComponent<ObjInfo>();
    if (!info) return;
    // Stored for a ball too, but the branch below leaves its colour and physics layer alone.
    info->LayerIndex = index;
    const bool ball = ballsTra && preSelectedObj->transform().parent() == &ballsTra->transform();
    if (!ball) {
        auto* sprite = preSelectedObj->GetComponent<engine::SpriteRenderer>();
        // Layer 2 is the back: tinted, and moved to the back physics layer. Place applies the same
        // look when a saved object is loaded, so the two have to be changed together.
        if (index == 2) {
            if (sprite) sprite->setColor({kBackTint, kBackTint, kBackTint, 1.0f});
            if (preSelectedObj->layer() != kSceneryLayer) preSelectedObj->setLayer(kBackLayer);
        } else {
            if (sprite) sprite->setColor(engine::Color::white());
            if (preSelectedObj->layer() != kSceneryLayer) preSelectedObj->setLayer(kFrontLayer);
        }
    }
    CommitEdit();
}

void StageEdditorManager::SwitchUnderMenuPosition(bool open) {
    if (underMenu) {
        // A tween still running from the last switch would pull against the new one, so it is
        // stopped first; the menu then moves on from wherever it is.
        engine::Tween::Kill(underMenu->transform());
        engine::Tween::LocalMoveY(underMenu->transform(), open ? underMenuOpenY : underMenuClosedY,
                                  kMenuSeconds);
    }
    if (topMenu) {
        engine::Tween::Kill(topMenu->transform());
        engine::Tween::LocalMoveY(topMenu->transform(), open ? topMenuOpenY : topMenuClosedY, kMenuSeconds);
    }
    // The weight panel does not stay open by itself when the menus close.
    if (!open && weightUIOpen) SwitchWeightUIPosition();
}

// Everything is switched off first and the chosen entry switched on after, so at most one category
// shows. An index out of range leaves all panels hidden and all buttons dimmed.
void StageEdditorManager::ChangeCategory(int index) {
    PlayClick();
    SwitchUnderMenuPosition(true);
    for (const auto& panel : PartsCategory) {
        if (panel) panel->SetActive(false);
    }
    for (const auto& button : PartsCategoryButtons) {
        if (button) button->setColor(kDimmedButton);
    }
    if (index >= 0 && index < static_cast<int>(PartsCategory.size()) && PartsCategory[index]) {
        PartsCategory[index]->SetActive(true);
    }
    if (index >= 0 && index < static_cast<int>(PartsCategoryButtons.size()) && PartsCategoryButtons[index]) {
        PartsCategoryButtons[index]->setColor(engine::Color::white());
    }
    if (weightUIOpen) SwitchWeightUIPosition();
}

// A toggle: until the last line weightUIOpen still holds the old state. When open, the panel goes
// to position 0 and the button dims; when closed, it goes to position 1 and the button turns
// white.
void StageEdditorManager::SwitchWeightUIPosition() {
    if (weightUIButton) weightUIButton->setColor(weightUIOpen ? kDimmedButton : engine::Color::white());
    if (weightUI) {
        engine::Tween::Kill(weightUI->transform());
        engine::Tween::LocalMoveY(weightUI->transform(), WeightUIPositions[weightUIOpen ? 0 : 1],
                                  kMenuSeconds);
    }
    weightUIOpen = !weightUIOpen;
}

void StageEdditorManager::SetTitle(const std::string& title) {
    // The default title is not written, so the field keeps its own placeholder text.
    if (title != "No Title" && titleInputFieldPlaceholder) titleInputFieldPlaceholder->setText(title);
}

// The field itself is emptied and the title shown as its placeholder, so the next entry starts
// blank. An empty entry becomes the default title.
void StageEdditorManager::ChangeTitle(const std::string& newTitle) {
    engine::Log::Info("ChangeTitle");
    const std::string title = newTitle.empty() ? "No Title" : newTitle;
    if (UserStageManager* stage = UserStageManager::Instance()) stage->CurrentStageTitle = title;
    if (titleInputField) titleInputField->setText("");
    if (titleInputFieldPlaceholder) titleInputFieldPlaceholder->setText(title);
    CommitEdit();
}

void StageEdditorManager::ChangeRemain(int remain) {
    // Clamped before it is stored, so the stage, the play manager and the snapshot agree on one
    // value inside the allowed range.
    remain = std::clamp(remain, RemainChanger::kFewestCuts, RemainChanger::kMostCuts);
    if (UserStageManager* stage = UserStageManager::Instance()) stage->CurrentPossibleCut = remain;
    if (Cleaver2DDemoManager* manager = DemoManager()) manager->ChangeRemain(remain);
    CommitEdit();
}

// Kept in the session and not in this object, so it can outlast the editor scene; OpenStage
// decides through historyValid whether to go on with it.
EditHistory& StageEdditorManager::history() {
    return Session().history;
}

// Gathers everything Restore needs: layout, title, cut budget and which object was picked.
EditSnapshot StageEdditorManager::Snapshot() const {
    EditSnapshot snapshot;
    snapshot.layout = Utility::DoubleArrayListToArrayList(GetCurrentObjInfoByDoubleArrayList());
    if (const UserStageManager* stage = UserStageManager::Instance()) {
        snapshot.title = stage->CurrentStageTitle;
        snapshot.possibleCut = stage->CurrentPossibleCut;
    }
    const std::vector<engine::GameObject*> placed = PlacedObjects();
    const auto found = std::find(placed.begin(), placed.end(), preSelectedObj.get());
    // Stored as an index because the object itself is destroyed when a snapshot is restored. The
    // layout is written in the order of PlacedObjects and rebuilt in the same order, so the index
    // finds the same object again; -1 means none was picked.
    snapshot.picked = found == placed.end() ? -1 : static_cast<int>(found - placed.begin());
    return snapshot;
}

// The old objects go first, since SetObjs only adds. This ends in SaveDraft and not in CommitEdit:
// recording here would make the undo itself a new edit.
void StageEdditorManager::Restore(const EditSnapshot& snapshot) {
    DeleteAllObjs();
    SetObjs(snapshot.layout);
    if (UserStageManager* stage = UserStageManager::Instance()) {
        stage->CurrentStageTitle = snapshot.title;
        stage->CurrentPossibleCut = snapshot.possibleCut;
        stage->CurrentStageInfoList = snapshot.layout;
    }
    if (titleInputFieldPlaceholder) titleInputFieldPlaceholder->setText(snapshot.title);
    if (RemainChanger* remain = RemainChanger::Instance.get()) remain->Show(snapshot.possibleCut);
    if (Cleaver2DDemoManager* manager = DemoManager()) manager->ChangeRemain(snapshot.possibleCut);
    const std::vector<engine::GameObject*> placed = PlacedObjects();
    // The bounds are tested because SetObjs may leave out records, which makes the list shorter
    // than when the snapshot was taken.
    if (snapshot.picked >= 0 && snapshot.picked < static_cast<int>(placed.size())) {
        setPreSelectObj(placed[static_cast<size_t>(snapshot.picked)]);
    }
    SaveDraft();
}

void StageEdditorManager::CommitEdit() {
    // What moves in a test play is no edit: stopping rebuilds the stage as it was.
    if (playing) return;
    EditSnapshot snapshot = Snapshot();
    // Has to come before Record, which the snapshot is moved into. The draft is then written only
    // if Record returns true.
    if (UserStageManager* stage = UserStageManager::Instance()) stage->CurrentStageInfoList = snapshot.layout;
    if (history().Record(std::move(snapshot))) SaveDraft();
}

void StageEdditorManager::Undo() {
    engine::Log::Info(history().canUndo() ? "Undo" : "Undo: nothing to undo");
    // An empty result means there is no earlier state; then no click sounds and the stage is not
    // rebuilt.
    if (std::optional<EditSnapshot> state = history().Undo()) {
        PlayClick();
        Restore(*state);
    }
}

void StageEdditorManager::Redo() {
    engine::Log::Info(history().canRedo() ? "Redo" : "Redo: nothing to redo");
    if (std::optional<EditSnapshot> state = history().Redo()) {
        PlayClick();
        Restore(*state);
    }
}

void StageEdditorManager::CopyPicked() {
    const ObjInfo* info = preSelectedObj ? preSelectedObj->GetComponent<ObjInfo>() : nullptr;
    // A record is kept, not a reference, so the copy can be pasted after its source is deleted.
    // With nothing picked the earlier copy stays.
    if (info) copied_ = info->GetObjInfoByDoubleArray();
}

// Each paste is offset from the last: a copy of an object at (2, 3) lands at (3, 2), the next one
// at (4, 1). The limit is tested before anything is made.
void StageEdditorManager::PastePicked() {
    if (!copied_ || !IsEnableAddObj()) return;
    ObjRecordValues values = ValuesOf(*copied_);
    values.x += kPasteOffset.x;
    values.y += kPasteOffset.y;
    engine::GameObject* object = instantiateShapeOf(values.shapeIndex);
    if (!object) return;
    // Read before Place, which applies the draw order of the source and may move the counter. With
    // the counter at 9 and a source of order 3, the copy ends at 9 and the counter at 10.
    const int order = currentSortingOrder;
    Place(*object, values);
    // On top of everything, as a newly placed object is.
    if (auto* sprite = object->GetComponent<engine::SpriteRenderer>()) sprite->setSortingOrder(order);
    currentSortingOrder = order + 1;
    PlayEffect(&SEManager::Pon_Born);
    setPreSelectObj(object);
    // The next paste lands beside this one.
    copied_ = object->GetComponent<ObjInfo>()->GetObjInfoByDoubleArray();
    CommitEdit();
}

// Copies and pastes through copied_ but puts the old content back at the end, so duplicating does
// not replace what the player copied earlier.
void StageEdditorManager::DuplicatePicked() {
    const std::optional<ObjRecord> kept = copied_;
    CopyPicked();
    if (copied_ && preSelectedObj) PastePicked();
    copied_ = kept;
}

void StageEdditorManager::DeletePicked() {
    // An object still being dragged is left to the release in hitCheck, which would otherwise act
    // on one already removed.
    if (!preSelectedObj || preSelectedObj == selectedObj) return;
    PlayEffect(&SEManager::Pon_Delete);
    RemovePlaced(*preSelectedObj);
    preSelectedObj = nullptr;
    CommitEdit();
}

// Changes only how later drags behave; objects already placed stay where they are.
void StageEdditorManager::ToggleGridSnap() {
    gridSnap = !gridSnap;
    if (gridMark) gridMark->gameObject().SetActive(gridSnap);
}

void StageEdditorManager::ToggleHelp() {
    if (helpPanel) helpPanel->SetActive(!helpPanel->activeSelf());
}

// Takes the layout from the live objects, and passes the stage manager along for the rest. Without
// a manager nothing is written.
void StageEdditorManager::SaveDraft() {
    if (const UserStageManager* stage = UserStageManager::Instance()) {
        SaveDraftOf(*stage, Utility::DoubleArrayListToArrayList(GetCurrentObjInfoByDoubleArrayList()));
    }
}

// Starts over with an empty stage. The history is reset, not added to, so this cannot be undone.
void StageEdditorManager::DiscardDraft() {
    PlayClick();
    DeleteAllObjs();
    if (UserStageManager* stage = UserStageManager::Instance()) {
        stage->CurrentStageTitle = "No Title";
        stage->CurrentPossibleCut = 10;
        stage->CurrentStageInfoList = nlohmann::json::array();
    }
    if (titleInputFieldPlaceholder) titleInputFieldPlaceholder->setText("");
    if (RemainChanger* remain = RemainChanger::Instance.get()) remain->Show(10);
    // An earlier clear belonged to the layout that is now gone.
    Session().cleared = false;
    if (saveCheck) saveCheck->SetActive(false);
    // Comes after the fields above are set, because Snapshot reads title and budget from the stage
    // manager; the result is the first state of the new history.
    history().Reset(Snapshot());
    SaveDraft();
}

// Steps back one level per press, and the order of the tests sets the levels: an open reason panel
// closes first, a published stage is left, a test play stops, and otherwise the save dialog opens
// or closes.
void StageEdditorManager::BackButtonPressed() {
    StopEffect(&SEManager::Roll);
    // Set once a published stage is being left, so further presses do not start the scene change
    // again.
    if (IsBackLoading) {
        engine::Log::Info("IsBackLoading = true");
        return;
    }
    if (StageReporter* reporter = StageReporter::Instance.get();
        reporter && reporter->reasonPanel && reporter->reasonPanel->activeSelf()) {
        reporter->CloseReasons();
        return;
    }
    // The play is counted as it leaves; a stage still being made counts nothing.
    if (FavoriteManager* favorite = FavoriteManager::Instance()) favorite->FavoCheckInBack(false);
    UserStageManager* stage = UserStageManager::Instance();
    if (stage && stage->CurrentIsReleased) {
        // A published stage leaves at once; its clear, should it still come, is not counted.
        IsBackLoading = true;
        if (Cleaver2DDemoManager* manager = DemoManager()) manager->clearIgnored = true;
        stage->BackToUserStageScene();
        return;
    }
    if (playing) {
        StopStage();
        return;
    }
    if (saveCheck) saveCheck->SetActive(!saveCheck->activeSelf());
}

void StageEdditorManager::SaveStage_Overwrite() {
    SaveToServer(false);
}

void StageEdditorManager::SaveStage_New() {
    SaveToServer(true);
}

// The draft on disk is written first, so whatever the server says nothing made here is lost; a
// stage the server already keeps is overwritten, one it has never seen becomes a new record.
void StageEdditorManager::SaveToServer(bool asNew) {
    // Turns away a second press while a save is under way; without this, two quick presses on save
    // as new could make two records.
    if (saving_) {
        engine::Log::Info("the stage is already on its way to the server");
        return;
    }
    PlayClick();
    SaveDraft();
    UserStageManager* stage = UserStageManager::Instance();
    if (!stage) return;
    stage->AttachAsBrowser();
    saving_ = true;
    // Taken when the button is pressed, so edits made while the request is on its way are not part
    // of this save.
    const nlohmann::json layout = Utility::DoubleArrayListToArrayList(GetCurrentObjInfoByDoubleArrayList());
    engine::Ref<StageEdditorManager> self = this;
    engine::Ref<UserStageManager> held = stage;
    // Used both as the answer to the save and as the second callback of WithSession, so saving_ is
    // cleared whichever of them replies. Both references are tested because the player may have
    // left the editor by then.
    auto done = [self, held](const OnlineAnswer& answer) {
        if (!self || !held) {
            engine::Log::Info("a save answer came after the editor was gone; status " +
                              std::to_string(answer.status));
            return;
        }
        self->saving_ = false;
        if (self->saveCheck) self->saveCheck->SetActive(false);
        if (!answer.ok()) {
            // The error panel is up; the draft keeps the stage for the next try.
            if (self->idButton) self->idButton->SetActive(true);
            if (self->idText)
                self->idText->setText(engine::systemLanguage() == engine::SystemLanguage::Japanese
                                          ? "保存できませんでした"
                                          : "Not saved: the draft is kept");
            return;
        }
        // The ID is taken only when the answer holds one as text; otherwise the stage keeps the ID
        // it had.
        if (answer.json.is_object() && answer.json.contains("objectId") &&
            answer.json["objectId"].is_string())
            held->CurrentStageID = answer.json["objectId"].get<std::string>();
        if (self->idButton) self->idButton->SetActive(true);
        if (self->idText) self->idText->setText("ID : " + held->CurrentStageID);
        // The draft remembers the record, so its next save overwrites it.
        self->SaveDraft();
    };
    // Without an ID there is no record to overwrite, so even a plain save makes a new one.
    const bool saveNew = asNew || stage->CurrentStageID.empty();
    // A stage made before the online stages were ever opened needs the account made first.
    StageDataSaveSystem::WithSession(
        [layout, done, saveNew] {
            if (saveNew) {
                StageDataSaveSystem::SaveStage_New(layout, done);
            } else {
                StageDataSaveSystem::SaveStage_Overwrite(layout, done);
            }
        },
        done);
}

void StageEdditorManager::BackToUserStageScene() {
    PlayClick();
    if (saveCheck) saveCheck->SetActive(false);
    if (UserStageManager* stage = UserStageManager::Instance()) stage->BackToUserStageScene();
}

// The stage comes from one of three places: a stage or file named in the session, else the draft
// on disk if the stage manager is empty, else whatever the manager already holds. The objects are
// placed from the manager's fields, then the history is set up, and only then does a published
// stage start to play.
void StageEdditorManager::OpenStage() {
    UserStageManager* stage = UserStageManager::Ensure();
    EditorSession& session = Session();
    if (stage && (session.openStage || !session.openFile.empty())) {
        // A stage already in the session wins over a file path. It is copied out here because the
        // session's own is reset further down.
        const StageFile file = session.openStage ? *session.openStage : ReadStageFile(session.openFile);
        std::vector<ObjRecord> records;
        for (const ObjRecordValues& values : file.objects) records.push_back(ToRecord(values));
        stage->ClearCurrentStage();
        stage->CurrentStageTitle = file.title.empty() ? "No Title" : file.title;
        // The budget comes from outside the editor, so it is brought into the range the controls
        // can show.
        stage->CurrentPossibleCut =
            std::clamp(file.possibleCut, RemainChanger::kFewestCuts, RemainChanger::kMostCuts);
        stage->CurrentStageInfoList = Utility::DoubleArrayListToArrayList(records);
        // A published stage is played as every player plays it: the server takes no edits.
        const bool published = session.openStage ? session.openStagePublished : file.published;
        stage->CurrentStageID = file.objectId;
        // Released needs an ID as well: a file marked published without one opens for editing.
        stage->CurrentIsReleased = published && !file.objectId.empty();
        engine::Log::Info("opened " +
                          (session.openStage ? std::string("a shared stage code") : session.openFile));
        // The request is used up here, so opening the scene again does not load it over newer
        // edits. Clearing historyValid makes the history start afresh with this stage.
        session.openStage.reset();
        session.openStagePublished = false;
        session.openFile.clear();
        session.historyValid = false;
        session.cleared = false;
    } else if (stage && !stage->CurrentIsReleased && stage->CurrentStageID.empty() &&
               stage->CurrentStageInfoList.empty() && !session.draftPath.empty() &&
               std::filesystem::exists(session.draftPath)) {
        // A new stage goes on from the draft the last session left, unless that stage went out
        // published: it lives on the server now, and the player starts the next one.
        const StageFile draft = ReadStageFile(session.draftPath);
        if (draft.published) {
            engine::Log::Info("the draft went out published as " + draft.objectId + "; a new stage begins");
            session.historyValid = false;
            session.cleared = false;
        } else {
            std::vector<ObjRecord> records;
            for (const ObjRecordValues& values : draft.objects) records.push_back(ToRecord(values));
            stage->CurrentStageTitle = draft.title.empty() ? "No Title" : draft.title;
            stage->CurrentStageID = draft.objectId;
            stage->CurrentPossibleCut =
                std::clamp(draft.possibleCut, RemainChanger::kFewestCuts, RemainChanger::kMostCuts);
            stage->CurrentStageInfoList = Utility::DoubleArrayListToArrayList(records);
            // A solution in the draft counts as a clear of exactly this layout and budget, so both
            // are stored beside it. With a valid history the session already has its own state and
            // is left alone.
            if (!session.historyValid && !draft.solution.empty()) {
                session.cleared = true;
                session.solution = draft.solution;
                session.clearedLayout = stage->CurrentStageInfoList;
                session.budget = stage->CurrentPossibleCut;
            }
            engine::Log::Info("draft " + session.draftPath + " reopened");
        }
    }
    if (MainSoundScript* music = MainSoundScript::Instance()) music->Play(2);
    if (stage) {
        SetObjs(stage->CurrentStageInfoList);
        SetTitle(stage->CurrentStageTitle);
        if (RemainChanger* remain = RemainChanger::Instance.get()) remain->Show(stage->CurrentPossibleCut);
        if (Cleaver2DDemoManager* manager = DemoManager()) manager->ChangeRemain(stage->CurrentPossibleCut);
    }
    // A new stage makes its present state the first of the history, with nothing to undo. On
    // return to a running session the state is recorded instead, so the earlier steps stay.
    if (!session.historyValid || history().empty()) {
        history().Reset(Snapshot());
        session.historyValid = true;
    } else {
        history().Record(Snapshot());
    }
    // A published stage goes straight into play with the editing buttons hidden, and the draft is
    // not saved, so the player's own unfinished stage is not overwritten by someone else's.
    if (stage && stage->CurrentIsReleased) {
        if (playStartButton) playStartButton->SetActive(false);
        if (layerChangeButton) layerChangeButton->SetActive(false);
        StartStage();
        if (idButton) idButton->SetActive(true);
        if (idText) idText->setText("ID : " + stage->CurrentStageID);
        if (FavoUI) FavoUI->SetActive(true);
        if (FavoriteManager* favorite = FavoriteManager::Instance()) favorite->SetFavo();
        FetchHint(stage->CurrentStageID);
        if (StageReporter* reporter = StageReporter::Instance.get())
            reporter->OfferFor(stage->CurrentStageID);
        if (MainSoundScript* music = MainSoundScript::Instance()) music->Play(1);
    } else {
        // A stage the server keeps says which record it is.
        if (idButton) idButton->SetActive(stage && !stage->CurrentStageID.empty());
        if (idText && stage) idText->setText("ID : " + stage->CurrentStageID);
        SaveDraft();
    }
}

namespace {

// The first cut of a solution as the server sends it, when it reads as one.
std::vector<HintLine> FirstCut(const nlohmann::json& solution) {
    // Expects a list of objects whose from and to are pairs of numbers. A first entry with from
    // [0, 1] and to [2, 3] gives one line between those points; later entries are ignored.
    // Anything else gives an empty list, which FetchHint treats as no hint.
    if (!solution.is_array() || solution.empty() || !solution[0].is_object()) return {};
    // Checks presence, type and length before reading, so a malformed answer gives no point where
    // a direct read would throw.
    const auto point = [](const nlohmann::json& cut, const char* key) -> std::optional<engine::Vector2> {
        const auto found = cut.find(key);
        if (found == cut.end() || !found->is_array() || found->size() != 2 || !(*found)[0].is_number() ||
            !(*found)[1].is_number())
            return std::nullopt;
        return engine::Vector2{(*found)[0].get<float>(), (*found)[1].get<float>()};
    };
    const std::optional<engine::Vector2> from = point(solution[0], "from");
    const std::optional<engine::Vector2> to = point(solution[0], "to");
    if (!from || !to) return {};
    return {{*from, *to}};
}

}  // namespace

void StageEdditorManager::FetchHint(const std::string& stageID) {
    // Has to be set before ApplyHint, which does nothing while this ID is empty.
    if (Cleaver2DDemoManager* manager = DemoManager()) manager->playerStageID = stageID;
    // Applied now with the lines held so far and again when the answer arrives, so the button bar
    // does not have to wait for the server.
    ApplyHint();
    engine::Ref<StageEdditorManager> self = this;
    PlayerStageCalls::FetchSolution(stageID,
                                    [self, stageID](const OnlineAnswer&, const nlohmann::json& solution) {
                                        // The answer can arrive after the editor is gone.
                                        if (!self) return;
                                        self->hintLines_ = FirstCut(solution);
                                        if (self->hintLines_.empty())
                                            engine::Log::Info("no hint for the stage " + stageID);
                                        self->ApplyHint();
                                    });
}

// Can be called repeatedly; it hands over the present lines, even an empty list, and quietly does
// nothing while the manager or its buttons are not there.
void StageEdditorManager::ApplyHint() {
    Cleaver2DDemoManager* manager = DemoManager();
    if (!manager || manager->playerStageID.empty() || !manager->Buttons) return;
    if (auto* bar = manager->Buttons->GetComponent<ButtonScript>()) bar->SetHintLines(hintLines_);
}

void StageEdditorManager::Start() {
    // A path already set in the session is kept; the default only fills an empty one.
    if (Session().draftPath.empty()) Session().draftPath = DefaultDraftPath();
    if (Cleaver2DDemoManager* manager = DemoManager()) {
        // The callbacks are held by another object and may be called after this one is destroyed,
        // so they hold a Ref and test it instead of using this directly.
        engine::Ref<StageEdditorManager> self = this;
        manager->editorCantCutAlert = [self] {
            if (self) self->CantCutAlert();
        };
        manager->editorRetry = [self] {
            if (self) self->RetryStage();
        };
        manager->editorBack = [self] {
            if (self) self->BackButtonPressed();
        };
    }
    if (WeightManager* weight = WeightManager::Instance.get()) {
        engine::Ref<StageEdditorManager> self = this;
        weight->weightChanged = [self](int value) {
            if (self) self->ChangeWeight(value);
        };
    }
    // Last, because opening a published stage starts play at once, and the callbacks must be
    // connected by then.
    OpenStage();
}

void StageEdditorManager::Update() {
    hitCheck();
}

// Writes the editor's state into the given fields without changing anything. A selection that is
// not set is written as an empty name.
void StageEdditorManager::Describe(nlohmann::json& fields) const {
    fields["placed"] = PlacedCount();
    fields["selectedObj"] = selectedObj ? selectedObj->name() : "";
    fields["preSelectedObj"] = preSelectedObj ? preSelectedObj->name() : "";
    fields["currentSortingOrder"] = currentSortingOrder;
    fields["IsFirstTapByGene"] = IsFirstTapByGene;
    fields["weightUIOpen"] = weightUIOpen;
    fields["gridSnap"] = gridSnap;
    fields["playing"] = playing;
    fields["IsBackLoading"] = IsBackLoading;
    fields["activated"] = activated_;
}

}  // namespace game
