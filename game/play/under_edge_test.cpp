/*
 * Tests the bottom trigger by real falls: objects dropped above it fall under physics, and the
 * fail panels in existence are counted afterwards. The fixture loads a stage with a canvas, a
 * manager and the edge, so a panel appears only if the trigger, the manager and the panel work
 * together. Drop makes the falling things, whose names decide whether the edge reacts.
 */
#include "game/play/under_edge.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/ui/canvas.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/play/failed_over_controller.hpp"
#include "game/scenes/prefabs/failed_over_plane.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;

// A stage with its bottom edge at y = -36 and things dropped from above it.
class UnderEdgeFall : public engine::RuntimeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
        RegisterFailedOverPlane();
        runtime.RegisterScene("5", [](engine::Scene&) {
            // The first test looks for the panel as a child of this object, by the path
            // "Canvas/FailedOverPlane".
            GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
            GameObject::Create("Manager")->AddComponent<Cleaver2DDemoManager>();
            GameObject* edge = GameObject::Create("UnderEdge");
            edge->transform().setPosition({0, -36, 0});
            auto* area = edge->AddComponent<engine::BoxCollider2D>();
            // Two units high and centred on y = -36, the area spans -37 to -35; a ball of radius 1
            // dropped at -30 starts 4 units clear of it.
            area->setSize({200, 2});
            area->setIsTrigger(true);
            edge->AddComponent<UnderEdge>();
        });
        runtime.LoadScene("5");
    }
    void TearDown() override { engine::PlayerPrefs::Close(); }

    static GameObject* Drop(const std::string& name, float x, float y) {
        GameObject* object = GameObject::Create(name);
        object->transform().setPosition({x, y, 0});
        object->AddComponent<engine::Rigidbody2D>();
        object->AddComponent<engine::CircleCollider2D>()->setRadius(1.0f);
        return object;
    }

    // Counts panels over the whole scene, so a second one shows up wherever it was put.
    static int FailPanels() {
        return static_cast<int>(engine::FindObjectsOfType<FailedOverController>().size());
    }

    engine::TestFolder folder;
};

TEST_F(UnderEdgeFall, BothBallsFallingShowTheFailPanelOnce) {
    Drop("Ball_A", -5, -30);
    // Starts 5 units higher than Ball_A, so it reaches the edge later, when the stage is already
    // lost.
    Drop("Ball_B", 5, -25);
    Wait(3.0f);

    EXPECT_EQ(FailPanels(), 1);
    EXPECT_NE(GameObject::Find("Canvas/FailedOverPlane"), nullptr);
}

TEST_F(UnderEdgeFall, TheSameBallThroughTheEdgeTwiceShowsItOnce) {
    GameObject* ball = Drop("Ball_A", 0, -30);
    Wait(2.0f);
    ball->transform().setPosition({0, -30, 0});
    // Clears the speed of the first fall, so the second starts from rest like the first.
    ball->GetComponent<engine::Rigidbody2D>()->setVelocity({0, 0});
    Wait(2.0f);

    EXPECT_EQ(FailPanels(), 1);
}

TEST_F(UnderEdgeFall, OtherThingsFallThroughUnnoticed) {
    // Begins with a ball's name but is not equal to it, so matching by prefix would fail here.
    Drop("Ball_A (1)", -5, -30);
    Drop("Piece", 5, -30);
    Wait(2.0f);

    EXPECT_EQ(FailPanels(), 0);
}

TEST_F(UnderEdgeFall, TheEditorsTestPlayShowsNoPanel) {
    // Set before the drop, so the manager is already in editor mode when the ball arrives.
    Cleaver2DDemoManager::Instance->inEditor = true;
    Drop("Ball_B", 0, -30);
    Wait(2.0f);

    EXPECT_EQ(FailPanels(), 0);
}

}  // namespace
}  // namespace game
