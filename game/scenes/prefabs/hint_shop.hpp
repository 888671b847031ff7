#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The hint shop's panels under `parent`: the hint menu, the skip and free-hint alerts, the
// loading panel and the two toasts, with the HintManager that runs them. hintButton (may be null)
// is the bar's hint button, which the manager disables while the menu is open and pulses.
engine::GameObject* BuildHintShop(engine::Transform& parent, engine::GameObject* hintButton);

// The advertising scheduler and the video-button registry, "Prefabs/AllAdManager".
void RegisterAllAdManager();

}  // namespace game
