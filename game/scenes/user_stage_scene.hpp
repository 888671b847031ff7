#pragma once

namespace engine {
class Runtime;
class Scene;
}  // namespace engine

namespace game {

// "UserStage", the stage browser: tabs, ranking filters, the search panel, the paged grid of
// stage cards, the display name and the panels. The browser manager that outlives it is given
// this visit's controls.
void BuildUserStageScene(engine::Scene& scene);
// Registers the scene, the browser manager's resource and the back key on this screen.
void RegisterUserStageScene(engine::Runtime& runtime);

}  // namespace game
