#include "tools/stagecheck/scene_play.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "game/play/ball.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/save/pref_keys.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/stage_scene.hpp"
#include "game/slicing/rod_script.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/stage_rig.hpp"

namespace tools {
namespace {

using engine::GameObject;
using engine::Vector2;

// "Ball_A" rests on a plank whose ends lie on two posts; "Ball_B" waits below. Cut in the middle,
// both halves tip off their posts and the ball drops onto "Ball_B".
void BuildShelfStage(int budget) {
    GameObject* guide = game::BuildStageRig();
    auto* manager = GameObject::Create("Manager")->AddComponent<game::Cleaver2DDemoManager>();
    manager->possibleCount = budget;
    manager->inputSupporter = guide;

    for (float x : {-5.5f, 5.5f}) {
        GameObject* post = GameObject::Create("Post");
        post->transform().setLocalPosition({x, -1.5f});
        post->AddComponent<engine::BoxCollider2D>()->setSize({1, 2});
    }
    GameObject* plank = GameObject::Create("Plank");
    plank->transform().setLocalPosition({0, 0});
    plank->AddComponent<engine::Rigidbody2D>();
    plank->AddComponent<engine::BoxCollider2D>()->setSize({12, 1});
    auto texture = engine::Texture::Placeholder();
    plank->AddComponent<engine::SpriteRenderer>()->setSprite(engine::Sprite::Create(
        texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
        {0.5f, 0.5f}, texture->width() / 12.0f));
    plank->AddComponent<game::RodScript>()->WithoutShadow = true;

    GameObject* ballA = GameObject::Create("Ball_A");
    ballA->transform().setLocalPosition({0, 1.5f});
    ballA->AddComponent<engine::Rigidbody2D>();
    ballA->AddComponent<engine::CircleCollider2D>()->setRadius(1.0f);
    ballA->AddComponent<game::Ball>();

    GameObject* ballB = GameObject::Create("Ball_B");
    ballB->transform().setLocalPosition({0, -12});
    ballB->AddComponent<engine::CircleCollider2D>()->setRadius(1.0f);
}

SceneSetup Shelf(int budget) {
    return [budget](engine::Runtime& runtime) {
        runtime.RegisterScene("Shelf", [budget](engine::Scene&) { BuildShelfStage(budget); });
    };
}

const std::vector<game::StageSolutionCut> kCutTheMiddle = {
    {.press = 30, .release = 40, .from = {0, 4}, .to = {0, -4}},
};

class ScenePlayTest : public engine::RuntimeTest {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }
};

TEST_F(ScenePlayTest, WithoutACutTheBallStaysOnTheShelf) {
    const PlayOutcome outcome = PlayScene(Shelf(3), "Shelf", {}, 300);
    EXPECT_EQ(outcome.error, "");
    EXPECT_FALSE(outcome.cleared);
    EXPECT_EQ(outcome.frames, 300);
    EXPECT_EQ(outcome.cutsUsed, 0);
    EXPECT_EQ(outcome.stars, 0);
}

TEST_F(ScenePlayTest, TheStoredCutClearsAndIsRated) {
    const PlayOutcome outcome = PlayScene(Shelf(3), "Shelf", kCutTheMiddle, 600);
    EXPECT_EQ(outcome.error, "");
    EXPECT_TRUE(outcome.cleared);
    EXPECT_GT(outcome.frames, 40);
    EXPECT_LT(outcome.frames, 600);
    EXPECT_EQ(outcome.cutsUsed, 1);
    EXPECT_EQ(outcome.possibleCut, 3);
    EXPECT_EQ(outcome.stars, 3);
}

TEST_F(ScenePlayTest, ATapDoesNotCut) {
    const std::vector<game::StageSolutionCut> tap = {
        {.press = 30, .release = 31, .from = {0, 4}, .to = {0, -4}}};
    const PlayOutcome outcome = PlayScene(Shelf(3), "Shelf", tap, 300);
    EXPECT_FALSE(outcome.cleared);
    EXPECT_EQ(outcome.cutsUsed, 0);
}

TEST_F(ScenePlayTest, APlayRepeatsFrameForFrame) {
    const PlayOutcome first = PlayScene(Shelf(5), "Shelf", kCutTheMiddle, 600);
    const PlayOutcome second = PlayScene(Shelf(5), "Shelf", kCutTheMiddle, 600);
    ASSERT_TRUE(first.cleared);
    EXPECT_EQ(second.cleared, first.cleared);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.stars, first.stars);
}

// The drag a player makes on the turned stage, read back through the game's own turned camera,
// lands on the stored point; read through an unturned camera it lands on the point mirrored
// through the middle of the view, so the touch is not simply the camera's own projection.
TEST_F(ScenePlayTest, TheUpsideDownTouchLandsOnTheStoredPointThroughTheTurnedCamera) {
    engine::Screen::SetSize(720, 1280);
    GameObject* object = GameObject::Create("Main Camera");
    object->setTag("MainCamera");
    object->transform().setPosition({0.0f, 0.0f, -10.0f});
    auto* camera = object->AddComponent<engine::Camera>();
    camera->setOrthographicSize(35.0f);
    const std::vector<Vector2> points = {{0, 0}, {1.4f, 3}, {-17.5f, 30}, {19, -34}, {-6.25f, -0.5f}};
    for (const Vector2 world : points) {
        const Vector2 normal = PlayerTouchFor(*camera, world, Pass::Normal);
        const engine::Vector3 projected = camera->WorldToScreenPoint({world.x, world.y, 0});
        EXPECT_EQ(normal.x, projected.x);
        EXPECT_EQ(normal.y, projected.y);
        const Vector2 turned = PlayerTouchFor(*camera, world, Pass::UpsideDown);
        EXPECT_NEAR(turned.x, 720.0f - normal.x, 1e-3f);
        EXPECT_NEAR(turned.y, 1280.0f - normal.y, 1e-3f);
        const engine::Vector3 unturned = camera->ScreenToWorldPoint({turned.x, turned.y, 0});
        EXPECT_NEAR(unturned.x, -world.x, 1e-3f);
        EXPECT_NEAR(unturned.y, -world.y, 1e-3f);
    }
    object->transform().Rotate(180.0f);
    for (const Vector2 world : points) {
        const Vector2 turned = PlayerTouchFor(*camera, world, Pass::UpsideDown);
        const engine::Vector3 reached = camera->ScreenToWorldPoint({turned.x, turned.y, 0});
        EXPECT_NEAR(reached.x, world.x, 1e-3f) << world.x << "," << world.y;
        EXPECT_NEAR(reached.y, world.y, 1e-3f) << world.x << "," << world.y;
    }
}

// What the player sees: drawn offscreen in the upside-down pass, each ball shows where the turned
// pass's touch for its centre lies, and where the normal pass's touch would be there is only paper.
TEST_F(ScenePlayTest, TheTurnedPictureShowsEachBallUnderItsUpsideDownTouch) {
    engine::Resources::SetContentRoot(game::ContentFolder());
    runtime.GetOrAddSystem<engine::RenderSystem>(engine::RenderSettings{90, 160, true});
    game::WritePref(game::pref_keys::kUpsideDown, 1);
    const std::string text = R"({"format": 1, "possibleCut": 3, "objects": [)"
                             R"([-1, -10, 15, 0, 1, 0, 1, 1, 4, 4], [-2, 10, -5, 0, 2, 0, 1, 1, 4, 4]]})";
    runtime.RegisterScene(
        "12", [text](engine::Scene&) { game::BuildStageScene(game::ParseStageFile(text, "12.json")); });
    ASSERT_TRUE(runtime.LoadScene("12"));
    runtime.Frame(kFrameDelta);
    const std::string shot = (std::filesystem::temp_directory_path() / "kerfwell_upside_touch.png").string();
    ASSERT_TRUE(engine::RenderSystem::Current()->SaveScreenshot(shot));
    const std::shared_ptr<engine::Texture> frame = engine::Texture::Load(shot);
    std::filesystem::remove(shot);
    ASSERT_FALSE(frame->isPlaceholder());
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Screen points count rows from the bottom, the picture's rows from the top.
    const auto seen = [&](Vector2 screen) {
        return frame->GetPixel(static_cast<int>(screen.x), static_cast<int>(frame->height() - screen.y));
    };
    const engine::Color32 ballA = seen(PlayerTouchFor(*camera, {-10, 15}, Pass::UpsideDown));
    const engine::Color32 ballB = seen(PlayerTouchFor(*camera, {10, -5}, Pass::UpsideDown));
    EXPECT_GT(ballA.r, ballA.b + 60) << "ball A is warm red-orange";
    // Ball B's middle is its face on mint: cool, and darker than the paper.
    EXPECT_LT(ballB.r, 180);
    EXPECT_GT(ballB.g, ballB.r + 20);
    for (const Vector2 ball : {Vector2{-10, 15}, Vector2{10, -5}}) {
        // Where the unturned picture would show the ball.
        const Vector2 unturned = Vector2{90, 160} - PlayerTouchFor(*camera, ball, Pass::UpsideDown);
        const engine::Color32 paper = seen(unturned);
        EXPECT_GT(paper.r, 200);
        EXPECT_GT(paper.g, 200);
    }
}

// Stage "7" with a store that already holds 239 clears: every stage of both passes but upside-down
// stage 7. Its clear in the upside-down pass goes under its own key and makes the 240th.
TEST_F(ScenePlayTest, AnUpsideDownClearIsStoredInItsPassAndCountsTowardTheWhole) {
    struct Case {
        Pass pass;
        int clearsBefore;
        int clearsAfter;
    };
    for (const Case c : {Case{Pass::UpsideDown, 239, 240}, Case{Pass::Normal, 239, 239}}) {
        const SceneSetup setup = [](engine::Runtime& runtime) {
            for (int level = 1; level <= 120; ++level) {
                for (bool upsideDown : {false, true}) {
                    if (level == 7 && upsideDown) continue;
                    engine::PlayerPrefs::SetInt(game::pref_keys::StatusKey(level, upsideDown), 2);
                }
            }
            ASSERT_EQ(game::LevelLockChecker::ClearedCount(), 239);
            runtime.RegisterScene("7", [](engine::Scene&) { BuildShelfStage(3); });
        };
        const PlayOutcome outcome = PlayScene(setup, "7", kCutTheMiddle, 600, c.pass);
        EXPECT_EQ(outcome.error, "");
        EXPECT_TRUE(outcome.cleared);
        EXPECT_EQ(outcome.storedStatus, 2);
        EXPECT_EQ(outcome.otherPassStatus, c.pass == Pass::UpsideDown ? 2 : 0);
        EXPECT_EQ(outcome.clearedCount, c.clearsAfter);
    }
    // From an empty store the upside-down clear is the only one, and the normal key stays unwritten.
    const PlayOutcome alone = PlayScene(
        [](engine::Runtime& runtime) {
            runtime.RegisterScene("7", [](engine::Scene&) { BuildShelfStage(3); });
        },
        "7", kCutTheMiddle, 600, Pass::UpsideDown);
    EXPECT_TRUE(alone.cleared);
    EXPECT_EQ(alone.storedStatus, 2);
    EXPECT_EQ(alone.otherPassStatus, 0);
    EXPECT_EQ(alone.clearedCount, 1);
}

// The manager turns the camera it finds as it wakes; a scene that makes its camera later is seen
// the right way up, and a turned play of it would only repeat the normal pass.
TEST_F(ScenePlayTest, AnUpsideDownPlayWhoseCameraIsNotTurnedIsAnError) {
    const SceneSetup lateCamera = [](engine::Runtime& runtime) {
        runtime.RegisterScene("Late", [](engine::Scene&) {
            auto* manager = GameObject::Create("Manager")->AddComponent<game::Cleaver2DDemoManager>();
            manager->possibleCount = 3;
            manager->inputSupporter = game::BuildStageRig();
        });
    };
    EXPECT_EQ(PlayScene(lateCamera, "Late", {}, 60, Pass::Normal).error, "");
    EXPECT_EQ(PlayScene(lateCamera, "Late", {}, 60, Pass::UpsideDown).error,
              "the stage's camera is not turned in the upside-down pass");
    EXPECT_EQ(PlayScene(Shelf(3), "Shelf", {}, 60, Pass::UpsideDown).error, "");
}

TEST_F(ScenePlayTest, ASceneWithoutAManagerIsAnError) {
    const SceneSetup bare = [](engine::Runtime& runtime) {
        runtime.RegisterScene("Bare", [](engine::Scene&) { GameObject::Create("Nothing"); });
    };
    const PlayOutcome outcome = PlayScene(bare, "Bare", {}, 60);
    EXPECT_EQ(outcome.error, "the scene has no stage play manager");
    EXPECT_FALSE(outcome.cleared);
}

TEST_F(ScenePlayTest, AnUnknownSceneIsAnError) {
    const PlayOutcome outcome = PlayScene([](engine::Runtime&) {}, "Nowhere", {}, 60);
    EXPECT_EQ(outcome.error, "scene \"Nowhere\" could not be loaded");
}

}  // namespace
}  // namespace tools
