/*
 * Runs AspectCamera on screens of different shapes and checks the camera's viewport, the match
 * given to the canvas scaler and the shared background camera. MakeFittedCamera builds the
 * objects, and the frames that follow let Start and Update do the fitting. The screen size is
 * global, so the fixture sets it before each test and puts it back afterwards.
 */
#include "game/shell/aspect_camera.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;

// Must stay equal to the name CreateBackgroundCamera gives its object, or the search below finds
// nothing.
constexpr const char* kBackgroundName = "Background Color Camera";

// Searches all cameras instead of reading _backgroundCamera, which can point to only one and would
// hide a duplicate.
std::vector<engine::Camera*> BackgroundCameras() {
    std::vector<engine::Camera*> found;
    for (engine::Camera* camera : engine::Camera::allCameras()) {
        if (camera->gameObject().name() == kBackgroundName) found.push_back(camera);
    }
    return found;
}

class AspectCameraTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Screen::SetSize(540, 960);
    }
    void TearDown() override {
        engine::Screen::SetSize(540, 960);
        engine::Log::SetStderrEnabled(true);
    }

    // A scene camera fitted the way the editor's is: 9:16, d = 0.2, one canvas scaler to tune.
    AspectCamera* MakeFittedCamera(const char* name = "Main Camera", engine::Vector2 aspect = {9, 16},
                                   float d = 0.2f) {
        GameObject* object = GameObject::Create(name);
        camera = object->AddComponent<engine::Camera>();
        auto* fit = object->AddComponent<AspectCamera>();
        // Start works out aspectRate from these fields, so they have to be set before the first
        // frame runs.
        fit->aspect = aspect;
        fit->d = d;
        fit->backgroundColor = engine::Color(0.2f, 0.4f, 0.6f);
        scaler = GameObject::Create("Canvas")->AddComponent<engine::CanvasScaler>();
        fit->CS.emplace_back(scaler);
        return fit;
    }

    // Both point to what the latest MakeFittedCamera call made; a second call replaces them.
    engine::Camera* camera = nullptr;
    engine::CanvasScaler* scaler = nullptr;
};

// The expected values are rounded to four decimals, so the tolerance has to be wider than that
// rounding.
void ExpectRect(engine::Rect actual, engine::Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(AspectCameraTest, TallScreensLetterboxTheCameraAndLeanTheScalers) {
    struct Case {
        const char* label;
        int width, height;
        engine::Vector2 aspect;
        float d;
        float match;
        engine::Rect viewport;
    };
    // For 540x1170 the screen ratio is 2.1667, so the match is 0.1667 * 0.2 * -20 + 0.88 = 0.2133.
    // The 9:16 view takes 1.7778 / 2.1667 = 0.8205 of the height, leaving 0.0897 above and below.
    // In the last case the target's 2.1667 exceeds the screen's 2, so the view takes 2 / 2.1667 =
    // 0.9231 of the width.
    const Case cases[] = {
        {"9:16 is not tall", 540, 960, {9, 16}, 0.2f, 1.0f, {0, 0, 1, 1}},
        {"exactly 1.8 is not tall", 500, 900, {9, 16}, 0.2f, 1.0f, {0, 0, 1, 1}},
        {"9:18", 540, 1080, {9, 16}, 0.2f, 0.88f, {0, 0.0556f, 1, 0.8889f}},
        {"9:19.5", 540, 1170, {9, 16}, 0.2f, 0.2133f, {0, 0.0897f, 1, 0.8205f}},
        {"no lean still letterboxes", 540, 1170, {9, 16}, 0.0f, 0.88f, {0, 0.0897f, 1, 0.8205f}},
        {"a target taller than the screen gets side bars",
         540,
         1080,
         {9, 19.5f},
         0.2f,
         0.88f,
         {0.0385f, 0, 0.9231f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Screen::SetSize(c.width, c.height);
        runtime.RegisterScene("S", [&](engine::Scene&) { MakeFittedCamera("Main Camera", c.aspect, c.d); });
        ASSERT_TRUE(runtime.LoadScene("S"));
        Frames(2);
        AspectCamera* fit = camera->gameObject().GetComponent<AspectCamera>();
        EXPECT_NEAR(fit->matchWidthOrHeight, c.match, 1e-3f);
        EXPECT_NEAR(scaler->matchWidthOrHeight(), c.match, 1e-3f);
        ExpectRect(camera->rect(), c.viewport);
        // A match of 1 keeps the whole screen, whose ratio need not be the target's: 500x900 gives
        // 0.5556, while 9:16 is 0.5625.
        if (c.match != 1.0f) {
            EXPECT_NEAR(camera->aspect(), c.aspect.x / c.aspect.y, 1e-3f);
        }
    }
}

TEST_F(AspectCameraTest, AResizedScreenIsRefittedAndAGoneScalerIsSkipped) {
    MakeFittedCamera();
    Frames(1);
    ExpectRect(camera->rect(), {0, 0, 1, 1});
    // The component still lists this scaler in CS; its reference no longer holds a live object,
    // and the loop there has to pass over it.
    engine::Destroy(&scaler->gameObject());
    engine::Screen::SetSize(540, 1170);
    // Two frames are needed. Update places the viewport before it refreshes the match, so the
    // first frame still sees a match of 1 and keeps the whole screen; the second sees 0.2133 and
    // letterboxes.
    Frames(2);
    ExpectRect(camera->rect(), {0, 0.0897f, 1, 0.8205f});
    EXPECT_NEAR(camera->gameObject().GetComponent<AspectCamera>()->matchWidthOrHeight, 0.2133f, 1e-3f);
    engine::Screen::SetSize(540, 960);
    Frames(2);
    ExpectRect(camera->rect(), {0, 0, 1, 1});
    EXPECT_EQ(camera->gameObject().GetComponent<AspectCamera>()->matchWidthOrHeight, 1.0f);
}

TEST_F(AspectCameraTest, OneBackgroundCameraAtMostReusedWhileItLives) {
    engine::Screen::SetSize(540, 1080);
    runtime.RegisterScene("A", [&](engine::Scene&) {
        MakeFittedCamera();
        // The second camera's Start finds _backgroundCamera alive and returns early, so one
        // background serves both.
        MakeFittedCamera("Second Camera");
    });
    runtime.RegisterScene("B", [&](engine::Scene&) { MakeFittedCamera(); });
    ASSERT_TRUE(runtime.LoadScene("A"));
    Frames(1);
    ASSERT_EQ(BackgroundCameras().size(), 1u);
    engine::Camera* first = BackgroundCameras().front();
    EXPECT_EQ(AspectCamera::_backgroundCamera.get(), first);
    EXPECT_EQ(first->depth(), -99.0f);
    EXPECT_EQ(first->cullingMask(), 0);
    EXPECT_EQ(first->clearFlags(), engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(first->backgroundColor(), engine::Color(0.2f, 0.4f, 0.6f));
    // The ID is kept because first must not be dereferenced once its scene is gone, and a new
    // camera could even get the same address.
    const int firstId = first->GetInstanceID();

    // It goes with its scene; the next scene's camera makes a new one.
    ASSERT_TRUE(runtime.LoadScene("B"));
    Frames(1);
    ASSERT_EQ(BackgroundCameras().size(), 1u);
    const int secondId = BackgroundCameras().front()->GetInstanceID();
    EXPECT_NE(secondId, firstId);

    // Kept alive across the load, it serves the next scene too.
    engine::DontDestroyOnLoad(&BackgroundCameras().front()->gameObject());
    ASSERT_TRUE(runtime.LoadScene("B"));
    Frames(1);
    ASSERT_EQ(BackgroundCameras().size(), 1u);
    EXPECT_EQ(BackgroundCameras().front()->GetInstanceID(), secondId);
}

TEST_F(AspectCameraTest, ANonsenseAspectIsLoggedAndKeepsTheWholeScreen) {
    engine::Screen::SetSize(540, 1170);
    engine::LogCapture log;
    // A width of 0 fails HasRatio, so the viewport stays whole although this screen is tall. The
    // capture is made first, so that it catches the warning from Start.
    MakeFittedCamera("Main Camera", {0, 16});
    Frames(2);
    ExpectRect(camera->rect(), {0, 0, 1, 1});
    // Exactly one line after two frames: the warning comes from Start, and Update returns before
    // doing anything.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("is not a ratio; the camera keeps the whole screen"), std::string::npos);
}

}  // namespace
}  // namespace game
