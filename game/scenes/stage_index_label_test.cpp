/*
 * Checks the stage number label in two ways: as text in the object tree and as pixels in a
 * screenshot. The first test registers the stages from the content folder, opens one and reads the
 * label its scene callback added. The second builds a small stage by hand, with ground behind the
 * label, and counts dark and stone-coloured pixels inside the number's screen rectangle. Both set
 * the content root before loading a scene and keep the player prefs in a folder of their own.
 */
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
#include "engine/render/render_system.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/editor/object_templates.hpp"
#include "game/editor/stage_file.hpp"
#include "game/scenes/content_folder.hpp"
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
    // This has to come before RegisterStageScenes, which builds its file paths from the content
    // root and gives a stage without a file there no scene.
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

// The number is printed over the stage: a block lying where it is, or a piece falling past it,
// stays under it.
TEST_F(StageIndexLabelTest, TheNumberDrawsOverTheStageObjectsUnderIt) {
    engine::Log::SetStderrEnabled(false);
    engine::TestFolder folder;
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
    engine::Resources::SetContentRoot(ContentFolder());
    // The canvas matches its 720-unit width to the screen, so one canvas unit is 540 / 720 = 0.75
    // pixel here.
    runtime.GetOrAddSystem<engine::RenderSystem>(engine::RenderSettings{540, 960, true});
    runtime.SetBuildList(SceneList());
    const StageFile stage = ParseStageFile(R"({"format": 1, "possibleCut": 3, "fadeFragments": false,
        "isFirstScene": false, "objects": [[-1, -10, 20, 0, 10, 0, 1, 1, 3, 3], [-2, 10, 20, 0, 11, 0, 1, 1, 3, 3],
        [36, 0, -29, 0, 50, 0, 1, 1, 10, 4]], "hint": [], "solution": []})",
                                           "label test");
    // BuildStageScene makes no label itself, so it is added here once "Canvas" exists. The
    // callback holds a reference to the stage, which must outlive LoadScene.
    runtime.RegisterScene("7", [&stage](engine::Scene&) {
        BuildStageScene(stage);
        MakeStageIndexLabel(engine::GameObject::Find("Canvas")->transform());
    });
    ASSERT_TRUE(runtime.LoadScene("7"));
    Frames(60);
    engine::GameObject* number = engine::GameObject::Find("Canvas/StageIndex/Number");
    ASSERT_NE(number, nullptr);
    const std::string shot = (std::filesystem::path(folder.path()) / "label.png").string();
    ASSERT_TRUE(engine::RenderSystem::Current()->SaveScreenshot(shot));
    const auto frame = engine::Texture::Load(shot);
    ASSERT_FALSE(frame->isPlaceholder());
    const engine::Rect rect =
        engine::ScreenQuad::Of(*engine::Canvas::RootOf(*number), engine::RectTransform::Of(*number)).bounds;
    int ink = 0, block = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.yMax()); ++y) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.xMax()); ++x) {
            // The rectangle and GetPixel count rows from opposite ends: in a 960-pixel frame, y =
            // 0 reads row 959.
            const engine::Color32 p = frame->GetPixel(x, frame->height() - 1 - y);
            if (p.r < 140 && p.g < 120 && p.b < 110) ++ink;
            // The stone of the ground: warm, and well darker than the paper.
            if (p.r > p.b + 25 && p.r > 110 && p.r + p.g + p.b < 560) ++block;
        }
    }
    // Stone pixels must turn up as well, or the ink could be lying on bare paper and would prove
    // nothing about the drawing order.
    EXPECT_GT(block, 0) << "the block lies under the label";
    EXPECT_GT(ink, 40) << "the number's ink shows over it";
    engine::PlayerPrefs::Close();
    engine::Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace game
