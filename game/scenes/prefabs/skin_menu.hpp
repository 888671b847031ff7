#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ButtonScript;

// The ball-skin menu of the stage's bar, hidden until the bar's skin button opens it, with the
// SkinChangerManager that runs it. newBadge is shown on the bar's skin button when a skin is new.
engine::GameObject* BuildSkinMenu(engine::Transform& bar, ButtonScript& script, engine::GameObject* newBadge);

}  // namespace game
