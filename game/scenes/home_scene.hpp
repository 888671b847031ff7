#pragma once

namespace engine {
class Scene;
}

namespace game {

// "Home": the stage grids of both passes on a paged scroller, the cleared count, the settings,
// the upside-down switch, the ways into the player stages and the editor, the video-unlock alert
// and the daily sign-in panel.
void BuildHomeScene(engine::Scene& scene);

}  // namespace game
