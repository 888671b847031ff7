// Test play: the editor's static objects come to life with the stage play manager's cut, budget
// and clear, and come back as they were from the layout captured when play began.
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/image.hpp"
#include "game/editor/held_for_editing.hpp"
#include "game/editor/obj_info.hpp"
#include "game/editor/object_templates.hpp"
#include "game/editor/stage_eddtor_manager.hpp"
#include "game/editor/test_play_recorder.hpp"
#include "game/editor/trash_manager.hpp"
#include "game/online/user_stage_manager.hpp"
#include "game/play/ball.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/play/off_kine_script.hpp"
#include "game/play/weight_manager.hpp"
#include "game/shell/game_speed.hpp"
#include "game/shell/se_manager.hpp"
#include "game/slicing/fly.hpp"
#include "game/slicing/rod_rotation.hpp"
#include "game/slicing/rod_script.hpp"

namespace game {

namespace {

// The time scale is global, so StartStage, StopStage and RetryStage all set it again from
// GameSpeed::SpeedScale, whatever scale the run before left behind.
void BaseSpeed() {
    engine::Time::SetTimeScale(static_cast<float>(GameSpeed::SpeedScale.value()));
}

// An unset reference is skipped, so a scene that lacks one of these widgets still runs the same
// code.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Whiten(engine::GameObject& object) {
    if (auto* sprite = object.GetComponent<engine::SpriteRenderer>())
        sprite->setColor(engine::Color::white());
}

// The mass a built-in stage gives the same object, so a stage plays alike in the editor and as a file.
void LetGo(engine::GameObject& object, const ObjInfo& info) {
    auto* body = object.GetComponent<engine::Rigidbody2D>();
    // Only a body that carries HeldForEditing is released; one without the marker keeps its
    // kinematic state and its mass.
    if (!body || !object.GetComponent<HeldForEditing>()) return;
    body->setIsKinematic(false);
    // Weight multiplies the template's mass, so weight 3 gives three times that mass. A weight
    // below 1 leaves the body's mass as it is.
    if (info.Weight >= 1) body->setMass(TemplateMass(info.ShapeIndex) * static_cast<float>(info.Weight));
}

}  // namespace

// Clears the selection, commits the edit and captures the layout before anything may move. An
// unreleased stage comes to life at once; a released one stops at activatePanel, and its objects
// stay held until ActivateStageObjs is called.
void StageEdditorManager::StartStage() {
    PlayClick();
    if (trashBox) {
        trashBox->IsTrashEnable = false;
        trashBox->gameObject().SetActive(false);
    }
    selectedObj = nullptr;
    preSelectedObj = nullptr;
    SwitchUnderMenuPosition(false);
    UserStageManager* stage = UserStageManager::Instance();
    const bool released = stage && stage->CurrentIsReleased;
    if (!released) {
        Show(playStartButton, false);
        Show(playStopButton, true);
        Show(layerChangeButton, false);
        Show(quitButton, false);
    }
    Show(remainButton, false);
    // Without a UserStageManager the budget falls back to 10 cuts, here and in RetryStage.
    if (Cleaver2DDemoManager* manager = DemoManager())
        manager->ChangeRemainBefore(stage ? stage->CurrentPossibleCut : 10);
    // What stop, retry, the cleared scene and publishing use from now on.
    CommitEdit();
    // StopStage and RetryStage rebuild the stage from this list, so it has to be taken while the
    // objects are still held at their edited places.
    if (stage)
        stage->CurrentStageInfoList =
            Utility::DoubleArrayListToArrayList(GetCurrentObjInfoByDoubleArrayList());
    BaseSpeed();
    Show(InEditUI, false);
    if (helpPanel) helpPanel->SetActive(false);
    playing = true;
    // Deactivating the manager's own object does not end this call: the lines below still run.
    // StopStage activates it again.
    gameObject().SetActive(false);
    if (released) {
        Show(activatePanel, true);
    } else {
        ActivateStageObjs();
    }
}

// Goes through axles, then balls, then shapes, and joins rods to axles last. A repeated call still
// switches the cut system on, applies the hint and hides the panel, but leaves the objects alone.
void StageEdditorManager::ActivateStageObjs() {
    activateCutSystem(true);
    ApplyHint();
    Show(activatePanel, false);
    // Once per rebuild: a second pass would pin every rod to its axles twice.
    if (activated_) return;
    activated_ = true;
    if (axesTra) {
        for (engine::Transform* child : axesTra->transform().children()) {
            engine::GameObject& pivot = child->gameObject();
            // An object marked for destruction can still be listed under its container, so it is
            // passed over here and in the two loops below.
            if (pivot.isBeingDestroyed()) continue;
            Whiten(pivot);
            if (auto* motor = pivot.GetComponent<RodRotation>()) motor->setEnabled(true);
            auto* info = pivot.GetComponent<ObjInfo>();
            if (info) info->DeleteForEditCollider();
            // A pivot without ObjInfo is still released by OffKine; it just gets no weight.
            if (auto* held = pivot.GetComponent<OffKineScript>()) {
                held->OffKine();
                if (info) held->Weight(static_cast<float>(info->Weight));
            }
        }
    }
    if (ballsTra) {
        for (engine::Transform* child : ballsTra->transform().children()) {
            engine::GameObject& ball = child->gameObject();
            if (ball.isBeingDestroyed()) continue;
            if (const auto* info = ball.GetComponent<ObjInfo>()) LetGo(ball, *info);
            if (auto* player = ball.GetComponent<Ball>()) player->inEditor = true;
        }
    }
    if (physicsObjectsTra) {
        for (engine::Transform* child : physicsObjectsTra->transform().children()) {
            engine::GameObject& shape = child->gameObject();
            if (shape.isBeingDestroyed()) continue;
            Whiten(shape);
            if (auto* motor = shape.GetComponent<RodRotation>()) motor->setEnabled(true);
            // Scenery is whitened and its motor runs, but it is never let go, so its body stays as
            // the editor left it.
            if (shape.layer() == kSceneryLayer) continue;
            const auto* info = shape.GetComponent<ObjInfo>();
            if (!info) {
                engine::Log::Info("objInfoないぞ : " + shape.name());
                continue;
            }
            LetGo(shape, *info);
            if (auto* rod = shape.GetComponent<RodScript>()) {
                // Shapes 20 to 29, both ends included, become rods that cannot be cut; 19 and 30
                // keep their setting.
                if (info->ShapeIndex >= 20 && info->ShapeIndex <= 29) rod->CantCut = true;
            }
            // Comes after LetGo, when the body already has the mass that its weight gives it.
            if (auto* fly = shape.GetComponent<Fly>()) fly->SetMass();
        }
        if (axesTra) {
            // Joining waits until the loop above has gone over all shapes. MakeJoint then needs a
            // pass of its own, after JoinRodsToAxles has seen both containers.
            JoinRodsToAxles(axesTra->transform(), physicsObjectsTra->transform());
            for (engine::Transform* child : physicsObjectsTra->transform().children()) {
                if (auto* rod = child->gameObject().GetComponent<RodScript>()) rod->MakeJoint();
            }
        }
    }
}

// Switching on activates the demo object before its buttons are shown; switching off hides the
// buttons and the input helper first and deactivates the demo object last.
void StageEdditorManager::activateCutSystem(bool on) {
    Cleaver2DDemoManager* manager = DemoManager();
    if (on && DemoManagerObj) DemoManagerObj->SetActive(true);
    // When no buttons were assigned, the manager's own are taken once and kept for later calls.
    if (!buttons && manager) buttons = manager->Buttons;
    Show(buttons, on);
    if (!on && manager && manager->inputSupporter) manager->inputSupporter->SetActive(false);
    if (!on && DemoManagerObj) DemoManagerObj->SetActive(false);
}

void StageEdditorManager::StopStage() {
    PlayClick();
    if (WeightManager* weight = WeightManager::Instance.get()) weight->ChangeWeight(1);
    UserStageManager* stage = UserStageManager::Instance();
    const bool released = stage && stage->CurrentIsReleased;
    if (!released) {
        Show(playStartButton, true);
        Show(playStopButton, false);
        Show(layerChangeButton, true);
        Show(quitButton, true);
    }
    Show(remainButton, true);
    BaseSpeed();
    // Play is not rewound: whatever is left of it is deleted and the objects are made anew from
    // the captured list. Without a UserStageManager there is no list, and the stage stays empty.
    DeleteAllObjs();
    if (stage) SetObjs(stage->CurrentStageInfoList);
    Show(InEditUI, true);
    playing = false;
    gameObject().SetActive(true);
    activateCutSystem(false);
    if (trashBox) {
        trashBox->IsTrashEnable = true;
        trashBox->gameObject().SetActive(true);
    }
}

// Gives back the full budget and rebuilds the captured layout, but unlike StopStage it leaves the
// playing flag set and the editing UI hidden. The new objects wait behind activatePanel, for
// released and unreleased stages alike, until ActivateStageObjs runs.
void StageEdditorManager::RetryStage() {
    PlayClick();
    UserStageManager* stage = UserStageManager::Instance();
    if (Cleaver2DDemoManager* manager = DemoManager())
        manager->ChangeRemainBefore(stage ? stage->CurrentPossibleCut : 10);
    BaseSpeed();
    DeleteAllObjs();
    if (stage) SetObjs(stage->CurrentStageInfoList);
    activateCutSystem(false);
    Show(activatePanel, true);
}

void StageEdditorManager::CantCutAlert() {
    if (!DemoManagerObj) return;
    // StartStage has deactivated this manager's object, so the flash is handed to the recorder on
    // the demo object, which is active during play.
    if (auto* recorder = DemoManagerObj->GetComponent<TestPlayRecorder>()) recorder->Flash(CantCutArias);
}

}  // namespace game
