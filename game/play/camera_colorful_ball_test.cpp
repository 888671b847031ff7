/*
 * Checks the camera's rotation, size and letterbox against a table of screen heights, upside-down
 * flags and editor states. Each case gets its own runtime, loads a scene holding a stage manager,
 * then adds the camera and runs one frame so that its Start sees all of that.
 */
#include "game/play/camera_colorful_ball.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/shell/aspect_camera.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

struct ViewCase {
    const char* name;
    int upsideDown;
    bool inEditor;
    int height;
    float rotation;
    float size;
    const char* scene = "5";
    bool letterboxed = false;
};

class ColorfulBallCamera : public engine::RuntimeTest {};

TEST_F(ColorfulBallCamera, FollowsThePassAndTheScreen) {
    engine::TestFolder folder;
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
    // The width is always 540, so heights 960, 972 and 1080 give ratios of about 1.78, exactly 1.8
    // and 2.0; only the last counts as tall.
    const std::vector<ViewCase> cases = {
        {"normal 16:9", 0, false, 960, 0, 35},
        {"exactly 1.8 is not tall", 0, false, 972, 0, 35},
        {"tall", 0, false, 1080, 0, 43},
        {"upside down", 1, false, 960, 180, 35},
        {"upside down in the editor stays upright", 1, true, 960, 0, 35},
        {"tall in the editor is letterboxed, not widened", 0, true, 1080, 0, 35, "Editor", true},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime runtime;
        engine::Screen::SetSize(540, c.height);
        engine::PlayerPrefs::SetInt("upsideDown", c.upsideDown);
        runtime.RegisterScene(c.scene, [&](engine::Scene&) {
            engine::GameObject::Create("Manager")->AddComponent<Cleaver2DDemoManager>()->inEditor =
                c.inEditor;
        });
        // Loaded before the camera is created, because the camera's Start reads both the active
        // scene's name and the manager's inEditor.
        runtime.LoadScene(c.scene);
        engine::GameObject* object = engine::GameObject::Create("Cam_ColorfulBall");
        auto* camera = object->AddComponent<engine::Camera>();
        // The size a camera keeps when nothing widens it, hence the 35 expected in every case but
        // the plain tall one.
        camera->setOrthographicSize(35);
        object->AddComponent<CameraColorfulBall>();

        runtime.Frame(engine::kTestFrame);

        EXPECT_FLOAT_EQ(object->transform().rotation(), c.rotation);
        EXPECT_FLOAT_EQ(camera->orthographicSize(), c.size);
        const AspectCamera* fit = object->GetComponent<AspectCamera>();
        ASSERT_EQ(fit != nullptr, c.letterboxed);
        if (fit) {
            EXPECT_FLOAT_EQ(fit->aspect.x / fit->aspect.y, 9.0f / 16.0f);
            EXPECT_FLOAT_EQ(fit->d, 0.2f);
        }
    }
    // The last case leaves a height of 1080, so the size is set back for whatever test runs next.
    engine::Screen::SetSize(540, 960);
    engine::PlayerPrefs::Close();
}

}  // namespace
}  // namespace game
