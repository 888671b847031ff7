/*
 * Checks the scale and position a background gets for several screens and camera sizes, the refit
 * after either changes, and the cases where there is nothing to fit. The fixture places camera and
 * background at different points, so a moved background can be told from one left in place. Some
 * tests build objects directly and one builds them inside a scene, which decides whether fields
 * are set before the component wakes.
 */
#include "game/shell/sprite_fill_screen.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;

// The stage background's proportions: a 720 x 1280 picture shown 70 units tall.
std::shared_ptr<engine::Sprite> PaperSprite() {
    auto texture =
        std::make_shared<engine::Texture>(720, 1280, std::vector<engine::Color32>(720 * 1280), "paper");
    // The last argument is pixels per unit: 1280 / (1280 / 70) gives 70 units of height and 720
    // gives 39.375 of width. That is exactly what a camera of size 35 shows at 9:16.
    return engine::Sprite::Create(texture, {0, 0, 720, 1280}, {0.5f, 0.5f}, 1280.0f / 70.0f);
}

class SpriteFillScreenTest : public engine::RuntimeTest {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override {
        // The screen size and the stderr switch outlive a single test, so both are put back for
        // the tests that follow.
        engine::Screen::SetSize(540, 960);
        engine::Log::SetStderrEnabled(true);
    }

    engine::Camera* MakeCamera(float size) {
        GameObject* object = GameObject::Create("Main Camera");
        object->setTag("MainCamera");
        // Off the origin, so the expected position 2, 3 can only come from centring on the camera.
        object->transform().setPosition({2.0f, 3.0f, -10.0f});
        auto* camera = object->AddComponent<engine::Camera>();
        camera->setOrthographicSize(size);
        return camera;
    }
    GameObject* MakeBackground(bool onlyX, bool withSprite = true) {
        GameObject* object = GameObject::Create("BackGround");
        // The y and z values differ from a fitted position, which lets the across-only case prove
        // that the place is kept.
        object->transform().setPosition({0.0f, -1.0f, 5.0f});
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        if (withSprite) renderer->setSprite(PaperSprite());
        // The flag is set after the component is added, so it counts for the first fit only when
        // Awake is held back until the end of a scene build.
        object->AddComponent<SpriteFillScreen>()->isOnlyX = onlyX;
        return object;
    }
};

TEST_F(SpriteFillScreenTest, StretchesOverWhatTheMainCameraShows) {
    struct Case {
        const char* label;
        int width, height;
        float size;
        bool onlyX;
        engine::Vector3 scale;
        engine::Vector3 position;
    };
    // Second case: the view is 86 units tall and 86 / 1080 * 540 = 43 wide, so x is 43 / 39.375 +
    // 0.1 = 1.1921 and y is 86 / 70 + 0.1 = 1.3286. On 540 x 1170 the width falls to 39.69, giving
    // 1.1081, while y stays the same because the height depends on the camera alone.
    const Case cases[] = {
        {"9:16", 540, 960, 35, false, {1.1f, 1.1f, 1}, {2, 3, 0}},
        {"9:18 with the tall camera", 540, 1080, 43, false, {1.1921f, 1.3286f, 1}, {2, 3, 0}},
        {"9:19.5 with the tall camera", 540, 1170, 43, false, {1.1081f, 1.3286f, 1}, {2, 3, 0}},
        {"across only", 540, 1170, 43, true, {1.1081f, 1, 1}, {0, -1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Screen::SetSize(c.width, c.height);
        GameObject* background = nullptr;
        // Built as a scene is, so the component wakes with its fields set.
        runtime.RegisterScene("S", [&](engine::Scene&) {
            MakeCamera(c.size);
            background = MakeBackground(c.onlyX);
        });
        ASSERT_TRUE(runtime.LoadScene("S"));
        const engine::Vector3 scale = background->transform().localScale();
        const engine::Vector3 position = background->transform().position();
        EXPECT_NEAR(scale.x, c.scale.x, 1e-3f);
        EXPECT_NEAR(scale.y, c.scale.y, 1e-3f);
        EXPECT_NEAR(scale.z, c.scale.z, 1e-3f);
        EXPECT_NEAR(position.x, c.position.x, 1e-4f);
        EXPECT_NEAR(position.y, c.position.y, 1e-4f);
        EXPECT_NEAR(position.z, c.position.z, 1e-4f);
    }
}

// The stage makes its background before its manager enlarges the camera for a tall screen, and
// a desktop window can be resized at any time.
TEST_F(SpriteFillScreenTest, RefitsWhenTheCameraOrTheScreenChangesLater) {
    engine::Camera* camera = MakeCamera(35);
    GameObject* background = MakeBackground(false);
    // Both changes come after the first fit and nothing calls Fit here, so only LateUpdate during
    // the frame can bring the new scale.
    engine::Screen::SetSize(540, 1170);
    camera->setOrthographicSize(43);
    runtime.Frame(engine::kTestFrame);
    EXPECT_NEAR(background->transform().localScale().x, 1.1081f, 1e-3f);
    EXPECT_NEAR(background->transform().localScale().y, 1.3286f, 1e-3f);
    // Going back checks that the comparison is with the latest fit, not with the first one.
    engine::Screen::SetSize(540, 960);
    camera->setOrthographicSize(35);
    runtime.Frame(engine::kTestFrame);
    EXPECT_NEAR(background->transform().localScale().x, 1.1f, 1e-3f);
}

TEST_F(SpriteFillScreenTest, NothingToStretchOrNoCameraIsLoggedOnceAndLeavesItAlone) {
    engine::LogCapture log;
    // Made without a camera, so Awake's fit fails and warns. LateUpdate then returns before
    // reaching Fit for as long as no camera exists.
    GameObject* lonely = MakeBackground(false);
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(lonely->transform().localScale().x, 1.0f);
    MakeCamera(35);
    GameObject* blank = MakeBackground(false, false);
    // Two frames make the blank background fail repeatedly, which shows that its warning is not
    // repeated. The first of them also gives the lonely one its late fit, since its stored size is
    // still unset.
    runtime.Frame(engine::kTestFrame);
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(blank->transform().localScale().x, 1.0f);
    // Both objects share a name, so the reason in the text tells the two warnings apart. Each
    // component has its own flag, hence one of each.
    EXPECT_EQ(log.Count("SpriteFillScreen on \"BackGround\": no main camera to fill; it keeps its size"), 1);
    EXPECT_EQ(log.Count("SpriteFillScreen on \"BackGround\": no sprite to stretch; it keeps its size"), 1);
    // Once a camera exists the first background fills after all.
    EXPECT_NEAR(lonely->transform().localScale().x, 1.1f, 1e-3f);
}

}  // namespace
}  // namespace game
