#include "game/scenes/stage_index_label.hpp"
#include "game/scenes/content_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/text.hpp"
#include "game/editor/object_templates.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/scenes/stage_scene.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

// Every built-in stage scene carries its number, whatever the file behind it says.
class StageIndexLabelTest : public engine::RuntimeTest {};

TEST_F(StageIndexLabelTest, ABuiltInStageShowsItsNumberInItsCanvas) {
    engine::Log::SetStderrEnabled(false);
    engine::TestFolder folder;
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
    engine::Resources::SetContentRoot(ContentFolder());
    runtime.SetBuildList(SceneList());
    ASSERT_GE(RegisterStageScenes(runtime), 3);
    ASSERT_TRUE(runtime.LoadScene("3"));
    runtime.Frame(engine::kTestFrame);
    engine::GameObject* number = engine::GameObject::Find("Canvas/StageIndex/Number");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetComponent<engine::Text>()->text(), "3");
    EXPECT_NE(engine::GameObject::Find("Canvas/StageIndex/Caption"), nullptr);
    engine::PlayerPrefs::Close();
    engine::Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace game
