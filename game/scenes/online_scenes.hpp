#pragma once

namespace engine {
class Runtime;
class Scene;
}  // namespace engine

namespace game {

// "Account": log in to an account or create one by hand.
void BuildAccountScene(engine::Scene& scene);
// Registers the account screen and the stage browser.
void RegisterOnlineScenes(engine::Runtime& runtime);

}  // namespace game
