#pragma once

namespace engine {
class Scene;
}

namespace game {

// Stands in for the start screen until the playable one exists: the title over the paper
// background; Escape leaves the game.
void BuildTitlePlaceholder(engine::Scene& scene);

}  // namespace game
