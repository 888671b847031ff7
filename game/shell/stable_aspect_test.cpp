/*
 * Checks the viewport produced for several screen and ratio pairs, then that creation and a resize
 * each trigger a fit on their own. The table test goes through a helper that calls Fit directly,
 * while the last test relies on Awake and LateUpdate alone.
 */
#include "game/shell/stable_aspect.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

class StableAspectTest : public engine::RuntimeTest {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override {
        // The screen size is shared by all tests, so it is restored after each one.
        engine::Screen::SetSize(540, 960);
        engine::Log::SetStderrEnabled(true);
    }

    engine::Camera* MakeCamera(float x, float y) {
        engine::GameObject* object = engine::GameObject::Create("Camera");
        auto* camera = object->AddComponent<engine::Camera>();
        auto* fit = object->AddComponent<StableAspect>();
        fit->x_aspect = x;
        fit->y_aspect = y;
        // Adding the component has already fitted the camera to the default 9:16, so the ratio set
        // afterwards needs an explicit fit.
        fit->Fit();
        return camera;
    }
};

// Expected values are rounded to four decimals, which the tolerance of 0.001 allows for.
void ExpectRect(engine::Rect actual, engine::Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(StableAspectTest, LetterboxesToItsRatioOnAnyScreen) {
    struct Case {
        const char* label;
        int width, height;
        float x, y;
        engine::Rect viewport;
    };
    // For 540 x 1170 the factor is 0.4615 / 0.5625 = 0.8205, and half of the remaining 0.1795 is
    // the offset 0.0897. The last case has a zero height in its ratio, which Fit rejects before
    // dividing by it.
    const Case cases[] = {
        {"9:16 on 9:16", 540, 960, 9, 16, {0, 0, 1, 1}},
        {"9:16 on 9:18: bars above and below", 540, 1080, 9, 16, {0, 0.0556f, 1, 0.8889f}},
        {"9:16 on 9:19.5", 540, 1170, 9, 16, {0, 0.0897f, 1, 0.8205f}},
        {"9:18 on 9:16: bars at the sides", 540, 960, 9, 18, {0.0556f, 0, 0.8889f, 1}},
        {"not a ratio keeps the screen", 540, 1080, 9, 0, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Screen::SetSize(c.width, c.height);
        // Every case gets a fresh camera, so no viewport is inherited from the case before.
        ExpectRect(MakeCamera(c.x, c.y)->rect(), c.viewport);
    }
}

TEST_F(StableAspectTest, FitsWhenCreatedAndAgainWhenTheWindowIsResized) {
    engine::Screen::SetSize(540, 1080);
    engine::GameObject* object = engine::GameObject::Create("Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    object->AddComponent<StableAspect>();
    // No call to Fit comes before this, so the bars show that Awake fitted with the default ratio.
    ExpectRect(camera->rect(), {0, 0.0556f, 1, 0.8889f});
    engine::Screen::SetSize(540, 960);
    // LateUpdate sees 960 where 1080 was stored and fits again; the screen is now exactly 9:16, so
    // the bars vanish.
    runtime.Frame(engine::kTestFrame);
    ExpectRect(camera->rect(), {0, 0, 1, 1});
}

}  // namespace
}  // namespace game
