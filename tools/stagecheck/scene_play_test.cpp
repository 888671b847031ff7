#include "tools/stagecheck/scene_play.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "game/play/ball.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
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
