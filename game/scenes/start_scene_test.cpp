/*
 * Plays the start screen through simulated pointer input and checks how it is left: by the stage
 * file's own first cut, not at all after a swipe that cuts nothing, and by a tap when the file
 * cannot be read. The fixture points the resources at a content folder, opens the preferences in a
 * temporary folder and registers the real start scene beside a one-object home scene. Tests then
 * load the start scene, send a gesture, step the frames and read the outcome from the active
 * scene's name, the objects found by path and the captured log lines.
 */
#include "game/scenes/start_scene.hpp"
#include "game/scenes/content_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "game/editor/object_templates.hpp"
#include "game/editor/stage_file.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/scenes/stage_scene.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::Vector2;

// The bottom of the 70-unit view.
constexpr float kViewBottom = -35.0f;

const std::filesystem::path kContent = std::filesystem::path(ContentFolder());

// The real start screen from the content folder, drawn offscreen, over a stand-in home screen.
class StartSceneTest : public engine::RuntimeTest {
protected:
    // Content, preferences and renderer are in place before a scene is loaded. Open does the
    // loading, so a test can still swap the content root first.
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        UseContent(kContent);
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
        runtime.GetOrAddSystem<engine::RenderSystem>(engine::RenderSettings{180, 320, true});
        runtime.SetBuildList(SceneList());
        runtime.RegisterScene("Start", BuildStartScene);
        // The single object is enough to prove that the home scene was built and not merely named
        // as active.
        runtime.RegisterScene("Home", [](engine::Scene&) { GameObject::Create("HomeScreen"); });
    }
    // Runs before the fixture's members are destroyed, so the preferences are closed while their
    // temporary folder still exists.
    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::Log::SetStderrEnabled(true);
    }

    // Textures cached from the other root would otherwise still be drawn.
    static void UseContent(const std::filesystem::path& root) {
        engine::Resources::SetContentRoot(root.string());
        engine::Texture::ClearCache();
    }
    // Thirty frames pass before a test acts. A failed ASSERT in here ends only this helper, not
    // the test that called it.
    void Open() {
        ASSERT_TRUE(runtime.LoadScene("Start"));
        Frames(30);
    }
    static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }

    engine::TestFolder folder;
};

TEST_F(StartSceneTest, TheStoredFirstCutSlidesTheWholeScreenAwayAndHomeAppears) {
    Open();
    // The cut comes from the same file the scene was built from, so the test follows the stage
    // when its layout is edited.
    const StageFile file = ReadStageFile(StageFolder() + "/Start.json");
    ASSERT_FALSE(file.solution.empty());
    auto* manager = engine::FindObjectOfType<Cleaver2DDemoManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsStartScene);
    ASSERT_NE(GameObject::Find("Canvas/Hand"), nullptr);
    // Held as Refs because both belong to a scene that is replaced during the loop below.
    engine::Ref<GameObject> slider = GameObject::Find("CutStartUnder");
    engine::Ref<GameObject> logo = GameObject::Find("Canvas/TitleLogo");
    ASSERT_TRUE(slider);
    ASSERT_TRUE(logo);

    engine::LogCapture log;
    DragAt(file.solution.front().from, file.solution.front().to, 10);
    EXPECT_EQ(log.Count("StartFirstCut"), 1);
    Frames(1);
    EXPECT_EQ(GameObject::Find("Canvas/Hand"), nullptr) << "the hint stays after the cut";

    bool smiled = false;
    bool strayBody = false;
    bool panel = false;
    float highestBody = 0;
    float logoY = 0;
    // Ends as soon as another scene is active, or after 360 frames. The readings are taken before
    // the frame is stepped, so the last ones describe the final frame in which the start screen
    // was still there.
    for (int frame = 0; frame < 6 * 60 && Active() == "Start"; ++frame) {
        // Started afresh for each frame, so after the loop it holds the last frame's highest body
        // and not the highest of the whole slide. The very low start lets bodies below zero count.
        highestBody = -1e9f;
        for (auto* body : engine::FindObjectsOfType<engine::Rigidbody2D>()) {
            // The slide moves the slider's children, so a body outside that tree would be left
            // standing in view.
            if (!body->transform().IsChildOf(slider->transform())) strayBody = true;
            highestBody = std::max(highestBody, body->transform().position().y);
        }
        // The balls are looked up under the slider, where the scene has moved StageObjects. Once
        // seen, the happy face is remembered for the rest of the loop.
        if (GameObject* ball = GameObject::Find("CutStartUnder/StageObjects/Balls/Ball_A")) {
            smiled = smiled || ball->GetComponent<engine::SpriteRenderer>()->sprite()->name().find("happy") !=
                                   std::string::npos;
        }
        panel = panel || GameObject::Find("Ball_Colorful") || GameObject::Find("Canvas/FailedOverPlane");
        logoY = logo->transform().position().y;
        runtime.Frame(engine::kTestFrame);
    }
    ASSERT_EQ(Active(), "Home");
    EXPECT_NE(GameObject::Find("HomeScreen"), nullptr);
    EXPECT_FALSE(strayBody) << "a piece of the cut stayed behind";
    // By the time home appears, the stage, its pieces and the title have all left the view.
    EXPECT_LT(highestBody, kViewBottom);
    // The title is not a child of the slider but follows it through its pin, so it needs a check
    // of its own.
    EXPECT_LT(logoY, kViewBottom);
    EXPECT_TRUE(smiled) << "ball A never reached ball B";
    EXPECT_FALSE(panel);
    // The start screen is no stage of the player's: nothing about it is kept.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("statusStart"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("StarLevelStart"));
}

TEST_F(StartSceneTest, AGestureThatCutsNothingLeavesTheStartScreenWaiting) {
    Open();
    engine::LogCapture log;
    // A level swipe at height 12, from x = -10 to x = 10.
    DragAt({-10, 12}, {10, 12}, 10);
    EXPECT_EQ(log.Count("StartFirstCut"), 0);
    GameObject* hint = GameObject::Find("Canvas/Hand");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeSelf()) << "the hint stays hidden after a missed swipe";
    Frames(5 * 60);
    EXPECT_EQ(Active(), "Start");
    // Exactly the height the slider was created at: a slide that had begun would already have
    // changed it.
    EXPECT_EQ(GameObject::Find("CutStartUnder")->transform().position().y, 0.0f);
}

TEST_F(StartSceneTest, WithoutItsStageFileATapStillLeadsHome) {
    engine::TestFolder content;
    std::filesystem::create_directories(content.path() / "stages");
    // Neither the array nor the object is closed, so the text is not valid JSON. The temporary
    // stream is destroyed at the end of the statement, which writes the file out before the scene
    // reads it.
    std::ofstream(content.path() / "stages" / "Start.json") << "{\"format\": 1, \"objects\": [";
    UseContent(content.path());
    // Capturing starts before the scene loads, as the warning about the file is written during the
    // build.
    engine::LogCapture log;
    Open();
    bool named = false;
    for (const std::string& line : log.lines()) named = named || line.find("Start.json") != std::string::npos;
    EXPECT_TRUE(named) << "no line says what is wrong with the file";
    // Pressed and released at one point, so no line is drawn; the release is what the tap handler
    // reacts to.
    PointerAt(InputEvent::Type::PointerDown, {0, 0});
    PointerAt(InputEvent::Type::PointerUp, {0, 0});
    Frames(4 * 60);
    EXPECT_EQ(Active(), "Home");
}

}  // namespace
}  // namespace game
