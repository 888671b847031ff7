/*
 * Prepares a runtime with the game's content before any scene is loaded. SceneList fixes the order
 * of the scenes, and RegisterContent hands that order to the runtime, then registers scene
 * builders and prefabs and fills in the back key's handlers. The handlers look up their managers
 * when they are called, so they work with whatever the scene of that moment holds.
 */
#include "game/scenes/scene_list.hpp"

#include "game/shell/settings_panel.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/render/sorting_layer.hpp"
#include "game/play/button_script.hpp"
#include "game/rewards/hint_manager.hpp"
#include "game/rewards/store_links.hpp"
#include "game/scenes/editor_scene.hpp"
#include "game/scenes/home_scene.hpp"
#include "game/scenes/online_scenes.hpp"
#include "game/scenes/prefabs/ball_colorful.hpp"
#include "game/scenes/prefabs/buttons.hpp"
#include "game/scenes/prefabs/failed_over_plane.hpp"
#include "game/scenes/prefabs/game_over_plane.hpp"
#include "game/scenes/prefabs/hint_shop.hpp"
#include "game/scenes/prefabs/hole_view_prefab.hpp"
#include "game/scenes/prefabs/screen_shot_card.hpp"
#include "game/scenes/prefabs/sign_view_panel.hpp"
#include "game/scenes/stage_scene.hpp"
#include "game/scenes/start_scene.hpp"
#include "game/shell/back_key_routing.hpp"
#include "game/shell/fade_manager.hpp"
#include "game/shell/sound_prefabs.hpp"

namespace game {

// Positions count from zero: "Start" is 0, stage "1" is 3, stage "120" is 122 and "Cleared_Editor"
// is 124. A name inserted in the middle shifts the build index of all that follow.
std::vector<std::string> SceneList() {
    std::vector<std::string> names = {"Start", "Home", "UserStage"};
    for (int stage = 1; stage <= 120; ++stage) names.push_back(std::to_string(stage));
    names.push_back("Editor");
    names.push_back("Cleared_Editor");
    return names;
}

// Call this before the first LoadScene. The content root must already be set, and the callers in
// the tests open the preferences first as well.
void RegisterContent(engine::Runtime& runtime) {
    runtime.SetBuildList(SceneList());
    SettingsPanel::ApplyStoredLanguage();
    runtime.RegisterScene("Start", BuildStartScene);
    runtime.RegisterScene("Home", BuildHomeScene);
    RegisterOnlineScenes(runtime);
    // Above the stage; the canvases draw over both.
    engine::SortingLayer::Configure({"Default", "Forward"});
    // The handlers capture nothing, so they keep no reference to this runtime. Without a fade
    // manager the scene is loaded directly and the seconds are ignored.
    BackKeyRouting::handlers->fadeTo = [](const std::string& scene, float seconds) {
        if (FadeManager* fade = FadeManager::Instance()) {
            fade->LoadLevel(scene, seconds);
        } else {
            engine::SceneManager::LoadScene(scene);
        }
    };
    // The hint manager closes its own panels and the bar's; a stage built without one has only the bar's.
    BackKeyRouting::handlers->closeStagePanel = [] {
        // The result goes back to the back key's routing, where true means that there was nothing
        // to close.
        if (engine::FindObjectOfType<HintManager>()) return HintManager::Instance()->EspCheck_InGame();
        return EspCheck_InGameBar();
    };
    // Does nothing in a home scene without a hint manager.
    BackKeyRouting::handlers->home = [] {
        if (engine::FindObjectOfType<HintManager>()) HintManager::Instance()->EspCheck_Home();
    };
    RegisterAllAdManager();
    // Read and checked at start, so a refused address is reported before any button needs it.
    StoreLinks::Current();
    RegisterBallColorful();
    RegisterGameOverPlane();
    RegisterFailedOverPlane();
    RegisterButtons();
    RegisterHoleView();
    RegisterScreenShotCard();
    RegisterSignViewPanel();
    RegisterFadeManager();
    RegisterSoundPrefabs();
    RegisterStageScenes(runtime);
    RegisterEditorScenes(runtime);
}

}  // namespace game
