/*
 * Loads three small scenes in turn and checks whether the back button stays active after its
 * start. The scenes take their positions from the game's real scene list, because the button
 * decides by a stored index and not by a scene name.
 */
#include "game/play/back_button.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/ui/canvas.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/scenes/scene_list.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;

struct ShownCase {
    const char* stage;
    bool shown;
};

// Stage "1" sits at position 3 of the game's scene list, where going back is refused.
class BackButtonTest : public engine::RuntimeTest {};

TEST_F(BackButtonTest, HidesWhereGoingBackIsRefused) {
    engine::Log::SetStderrEnabled(false);
    engine::TestFolder folder;
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
    runtime.SetBuildList(SceneList());
    BackButton* back = nullptr;
    for (const char* name : {"1", "2", "Home"}) {
        // The builder runs on every load, so `back` has to be captured by reference: it then
        // points at the button of the scene just loaded.
        runtime.RegisterScene(name, [&back](engine::Scene&) {
            GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
            GameObject::Create("Manager")->AddComponent<Cleaver2DDemoManager>();
            back = GameObject::Create("Back")->AddComponent<BackButton>();
        });
    }

    for (const ShownCase& c : {ShownCase{"1", false}, ShownCase{"2", true}, ShownCase{"Home", true}}) {
        SCOPED_TRACE(c.stage);
        engine::SceneManager::LoadScene(c.stage);
        // One frame lets Start run, which is where the button hides itself.
        runtime.Frame(engine::kTestFrame);

        EXPECT_EQ(back->gameObject().activeSelf(), c.shown);
    }
    engine::PlayerPrefs::Close();
    engine::Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace game
