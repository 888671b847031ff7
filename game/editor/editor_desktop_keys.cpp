/*
 * Turns keyboard, wheel and right-button input into calls on the stage editor, once per frame.
 * Update runs from the broadest condition to the narrowest: a focused text field blocks
 * everything, Space switches test play, and the remaining keys act only while no test play runs.
 * The edits made here on an object change it first and then call CommitEdit. A right-drag spans
 * many frames, so its start values are kept in the editor's own members between calls.
 */
#include "game/editor/editor_desktop_keys.hpp"

#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "game/editor/obj_info.hpp"
#include "game/editor/stage_eddtor_manager.hpp"
#include "game/online/user_stage_manager.hpp"

namespace game {

namespace {

using engine::Input;
using engine::KeyCode;

// The placed object under a screen point that a press would pick: the highest draw order wins.
engine::GameObject* ObjectUnder(engine::Vector2 world) {
    engine::GameObject* picked = nullptr;
    int best = -1;
    for (engine::Collider2D* collider : engine::Physics2D::OverlapPointAll(world)) {
        engine::GameObject& object = collider->gameObject();
        const auto* sprite = object.GetComponent<engine::SpriteRenderer>();
        if (!sprite || !object.GetComponent<ObjInfo>() || object.name() == "no_raycast") continue;
        // On equal draw orders the first collider returned stays picked.
        if (sprite->sortingOrder() > best) {
            best = sprite->sortingOrder();
            picked = &object;
        }
    }
    return picked;
}

}  // namespace

void EditorDesktopKeys::Update() {
    StageEdditorManager* editor = StageEdditorManager::Instance.get();
    if (!editor || engine::InputField::AnyFocused()) return;
    const UserStageManager* stage = UserStageManager::Instance();
    const bool released = stage && stage->CurrentIsReleased;
    if (Input::GetKeyDown(KeyCode::Space) && !released) {
        if (editor->playing) {
            editor->StopStage();
        } else {
            editor->StartStage();
        }
        // Starting or stopping ends the frame's work here, so no edit key acts in the frame that
        // switches modes.
        return;
    }
    if (editor->playing) return;
    // The question mark is looked for in the typed text, so it works wherever a keyboard layout
    // puts that key.
    const bool helpKey =
        Input::GetKeyDown(KeyCode::F1) || Input::inputString().find('?') != std::string::npos;
    if (helpKey) editor->ToggleHelp();

    if (Input::control()) {
        if (Input::GetKeyDown(KeyCode::Z)) {
            if (Input::shift()) {
                editor->Redo();
            } else {
                editor->Undo();
            }
        } else if (Input::GetKeyDown(KeyCode::Y)) {
            editor->Redo();
        } else if (Input::GetKeyDown(KeyCode::C)) {
            editor->CopyPicked();
        } else if (Input::GetKeyDown(KeyCode::V)) {
            editor->PastePicked();
        } else if (Input::GetKeyDown(KeyCode::D)) {
            editor->DuplicatePicked();
        }
        // Returns even when no shortcut matched, so G, Delete and the arrows do nothing while Ctrl
        // is down.
        return;
    }
    if (Input::GetKeyDown(KeyCode::G)) editor->ToggleGridSnap();
    if (Input::GetKeyDown(KeyCode::Delete)) editor->DeletePicked();

    engine::Camera* camera = engine::Camera::main();
    const engine::Vector2 world =
        camera ? engine::Vector2(camera->ScreenToWorldPoint(Input::mousePosition())) : engine::Vector2{};

    // The arrows act on a dragged object every frame, as the editor's drag does; on a picked
    // object at rest, once per press.
    if (!editor->selectedObj && editor->preSelectedObj) {
        engine::GameObject& picked = *editor->preSelectedObj;
        bool edited = true;
        if (Input::GetKeyDown(KeyCode::RightArrow)) {
            editor->TurnBy(picked, -4.0f);
        } else if (Input::GetKeyDown(KeyCode::LeftArrow)) {
            editor->TurnBy(picked, 4.0f);
        } else if (Input::GetKeyDown(KeyCode::UpArrow)) {
            editor->ScaleBy(picked, StageEdditorManager::kKeyScaleStep);
        } else if (Input::GetKeyDown(KeyCode::DownArrow)) {
            editor->ScaleBy(picked, -StageEdditorManager::kKeyScaleStep);
        } else {
            edited = false;
        }
        // Commits only in a frame where an arrow went down, so holding the key adds no further
        // edits.
        if (edited) editor->CommitEdit();
    }
    // For a dragged object the commit waits until an arrow is released, so a long turn is not
    // committed on every frame.
    if (editor->selectedObj && (Input::GetKeyUp(KeyCode::RightArrow) || Input::GetKeyUp(KeyCode::LeftArrow) ||
                                Input::GetKeyUp(KeyCode::UpArrow) || Input::GetKeyUp(KeyCode::DownArrow))) {
        editor->CommitEdit();
    }

    const float wheel = Input::mouseScrollDelta();
    if (wheel != 0.0f && !engine::EventSystem::IsPointerOverUI()) {
        engine::GameObject* target = ObjectUnder(world);
        // Over empty ground the wheel falls back to the picked object.
        if (!target) target = editor->preSelectedObj.get();
        if (target) {
            editor->ScaleBy(*target, wheel > 0.0f ? StageEdditorManager::kKeyScaleStep
                                                  : -StageEdditorManager::kKeyScaleStep);
            editor->setPreSelectObj(target);
            editor->CommitEdit();
        }
    }

    if (Input::GetMouseButtonDown(1) && !engine::EventSystem::IsPointerOverUI()) {
        engine::GameObject* target = ObjectUnder(world);
        if (!target) target = editor->preSelectedObj.get();
        editor->rightTurned_ = target;
        // The drag branch needs both the flag and the reference, while the release needs the flag
        // alone.
        editor->rightTurning_ = target != nullptr;
        if (target) {
            editor->setPreSelectObj(target);
            // The angle and direction at the press stay fixed for the whole drag. Each later frame
            // works out the rotation from them and not from the previous frame's result, so the
            // rounding to steps cannot add up.
            editor->rightStartRotation_ = target->transform().rotation();
            editor->rightStartDir_ =
                StageEdditorManager::getDirection(engine::Vector2(target->transform().position()), world);
        }
    } else if (Input::GetMouseButton(1) && editor->rightTurning_ && editor->rightTurned_) {
        engine::GameObject& target = *editor->rightTurned_;
        const float dir =
            StageEdditorManager::getDirection(engine::Vector2(target.transform().position()), world);
        target.transform().setRotation(
            StageEdditorManager::TurnedRotation(editor->rightStartRotation_, dir, editor->rightStartDir_));
    } else if (Input::GetMouseButtonUp(1) && editor->rightTurning_) {
        editor->rightTurning_ = false;
        editor->rightTurned_ = nullptr;
        // The whole drag is committed once, at the release.
        editor->CommitEdit();
    }
}

}  // namespace game
