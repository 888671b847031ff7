#include "game/scenes/scene_list.hpp"

#include "engine/core/runtime.hpp"
#include "game/scenes/prefabs/ball_colorful.hpp"
#include "game/scenes/prefabs/failed_over_plane.hpp"
#include "game/scenes/prefabs/game_over_plane.hpp"
#include "game/scenes/prefabs/hole_view_prefab.hpp"
#include "game/scenes/stage_scene.hpp"
#include "game/scenes/title_placeholder.hpp"

namespace game {

std::vector<std::string> SceneList() {
    std::vector<std::string> names = {"Start", "Home", "UserStage"};
    for (int stage = 1; stage <= 120; ++stage) names.push_back(std::to_string(stage));
    names.push_back("Editor");
    names.push_back("Cleared_Editor");
    return names;
}

void RegisterContent(engine::Runtime& runtime) {
    runtime.SetBuildList(SceneList());
    runtime.RegisterScene("Start", BuildTitlePlaceholder);
    RegisterBallColorful();
    RegisterGameOverPlane();
    RegisterFailedOverPlane();
    RegisterHoleView();
    RegisterStageScenes(runtime);
}

}  // namespace game
