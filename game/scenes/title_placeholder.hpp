#pragma once

namespace engine {
class Scene;
}

namespace game {

// Stands in for the start and home screens until they exist: the title over the paper
// background; a tap goes on with the first stage not yet cleared, Escape leaves the game.
void BuildTitlePlaceholder(engine::Scene& scene);

}  // namespace game
