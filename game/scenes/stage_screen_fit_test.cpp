// A built-in stage on the screens phones have: nothing of it may fall off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;

// Each case is one screen size in pixels, width in x and height in y, carried as floats and cut to
// whole numbers in the test body.
class StageScreenFitTest : public engine::WithRuntime<::testing::TestWithParam<engine::Vector2>> {
protected:
    void SetUp() override {
        // A static switch that outlasts the fixture, so TearDown turns it back on for the tests
        // that run next in the process.
        engine::Log::SetStderrEnabled(false);
        engine::Resources::SetContentRoot(ContentFolder());
    }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }
};

// Within half a pixel: elements stretched over the whole canvas land on its edges give or take
// rounding.
bool Inside(engine::Vector2 p, float w, float h) {
    // On a screen 540 wide, x passes from -0.5 to 540.5, both ends included.
    constexpr float kSlack = 0.5f;
    return p.x >= -kSlack && p.x <= w + kSlack && p.y >= -kSlack && p.y <= h + kSlack;
}

TEST_P(StageScreenFitTest, TheBarTheBallsAndThePaperAllFitTheScreen) {
    const int w = static_cast<int>(GetParam().x);
    const int h = static_cast<int>(GetParam().y);
    engine::RenderSettings settings;
    settings.width = w;
    settings.height = h;
    settings.headless = true;
    // The size is set before the scene loads, so whatever the scene works out from it while
    // loading sees this case's shape.
    runtime.GetOrAddSystem<engine::RenderSystem>(settings);
    RegisterContent(runtime);
    ASSERT_TRUE(runtime.LoadScene("1"));
    for (int i = 0; i < 3; ++i) runtime.Frame(1.0f / 60.0f);
    // With another screen size the checks below would measure against the wrong edges, so the test
    // stops here.
    ASSERT_EQ(engine::Screen::width(), w);
    ASSERT_EQ(engine::Screen::height(), h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);

    // Every button and label of the bar lies wholly on the screen.
    GameObject* buttons = GameObject::Find("Canvas/Buttons");
    ASSERT_NE(buttons, nullptr);
    auto* canvas = GameObject::Find("Canvas")->GetComponent<engine::Canvas>();
    // Brings the layout up to date, so the corners read below are not those of an earlier pass.
    canvas->UpdateLayout();
    int checked = 0;
    for (engine::Transform* child : buttons->transform().children()) {
        // Hidden children are neither tested nor counted.
        if (!child->gameObject().activeInHierarchy()) continue;
        for (engine::Vector3 corner : engine::RectTransform::Of(child->gameObject()).GetWorldCorners()) {
            EXPECT_TRUE(Inside(canvas->WorldToScreen(corner), fw, fh))
                << child->gameObject().name() << " leaves the screen at " << canvas->WorldToScreen(corner);
        }
        ++checked;
    }
    // Without a lower bound the loop would pass on an empty or wholly hidden bar, having tested
    // nothing.
    EXPECT_GE(checked, 5);

    // Both balls are in view, and the paper covers all the camera sees.
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (const char* name : {"Ball_A", "Ball_B"}) {
        GameObject* ball = GameObject::Find(name);
        ASSERT_NE(ball, nullptr) << name;
        // The point tested is the ball's centre, not its rim.
        engine::Vector3 at = camera->WorldToScreenPoint(ball->transform().position());
        EXPECT_TRUE(Inside({at.x, at.y}, fw, fh)) << name;
    }
    const engine::Rect paper =
        GameObject::Find("BackGround")->GetComponent<engine::SpriteRenderer>()->bounds();
    // Two opposite corners of the screen bound the view of an unrotated camera; min and max below
    // keep the comparison right whichever corner gets the smaller coordinate.
    const engine::Vector3 lowerLeft = camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
    const engine::Vector3 upperRight = camera->ScreenToWorldPoint({fw, fh, 0.0f});
    EXPECT_LE(paper.xMin(), std::min(lowerLeft.x, upperRight.x));
    EXPECT_GE(paper.xMax(), std::max(lowerLeft.x, upperRight.x));
    EXPECT_LE(paper.yMin(), std::min(lowerLeft.y, upperRight.y));
    EXPECT_GE(paper.yMax(), std::max(lowerLeft.y, upperRight.y));
}

// At a fixed width of 540 the heights run through the ratios 16:9, 18:9, 19.5:9 and 21:9, for
// example 1170 / 540 = 19.5 / 9.
INSTANTIATE_TEST_SUITE_P(PhoneShapes, StageScreenFitTest,
                         ::testing::Values(engine::Vector2{540, 960}, engine::Vector2{540, 1080},
                                           engine::Vector2{540, 1170}, engine::Vector2{540, 1260}),
                         [](const auto& info) {
                             // The casts matter: to_string of a float gives "540.000000", and
                             // GoogleTest does not accept a dot in a test name. The first case is
                             // called 540x960.
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace game
