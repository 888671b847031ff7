#pragma once

namespace engine {
class Runtime;
class Scene;
}  // namespace engine

namespace game {

// "UserStage" until the stage browser has a screen of its own: the player's session, name and
// own stages, with the loading and error panels the online code drives.
void BuildUserStageScene(engine::Scene& scene);
// "Account": log in to an account or create one by hand.
void BuildAccountScene(engine::Scene& scene);
// Registers the two, leaving alone a "UserStage" that another part already registered.
void RegisterOnlineScenes(engine::Runtime& runtime);

}  // namespace game
