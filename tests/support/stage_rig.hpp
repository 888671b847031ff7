#pragma once

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "game/play/guide_line.hpp"

namespace game {

// What a stage built in a test needs before its objects: the main camera a stage uses, the canvas
// (unless a test leaves it out) and the cut guide the stage play manager draws with. Returns the
// guide, for the manager's inputSupporter.
inline engine::GameObject* BuildStageRig(bool withCanvas = true) {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setLocalPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>()->setOrthographicSize(35.0f);
    // The manager takes its guide when it finds the canvas.
    if (withCanvas) engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();

    engine::GameObject* guide = engine::GameObject::Create("Guide");
    engine::GameObject::Create("StartDot", &guide->transform());
    engine::GameObject::Create("EndDot", &guide->transform());
    engine::GameObject::Create("Line", &guide->transform())->AddComponent<GuideLine>();
    return guide;
}

}  // namespace game
