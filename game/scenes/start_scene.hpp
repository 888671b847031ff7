#pragma once

namespace engine {
class Scene;
}

namespace game {

// The start screen "Start": the title over a small playable stage from the stage folder's
// Start.json, with a hand that shows the first cut. That cut slides the screen away and the
// home screen appears; Escape leaves the game.
void BuildStartScene(engine::Scene& scene);

}  // namespace game
