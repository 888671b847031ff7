/*
 * Checks that the upward push grows with the body's mass, so that light and heavy bodies rise
 * alike, and that SetMass takes over a mass changed later. Floater builds each body without
 * gravity, so the push is what moves it.
 */
#include "game/slicing/fly.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

engine::Rigidbody2D* Floater(float x, float mass) {
    engine::GameObject* object = engine::GameObject::Create("Floater");
    object->transform().setLocalPosition({x, 0});
    auto* body = object->AddComponent<engine::Rigidbody2D>();
    object->AddComponent<engine::BoxCollider2D>();
    body->setMass(mass);
    body->setGravityScale(0.0f);
    // Fly comes last, so its Start finds a rigid body that already has its final mass.
    object->AddComponent<Fly>();
    return body;
}

using FlyTest = engine::RuntimeTest;

TEST_F(FlyTest, TwiceTheMassGetsTwiceTheUpwardForce) {
    engine::Rigidbody2D* light = Floater(-5, 1.0f);
    engine::Rigidbody2D* heavy = Floater(5, 2.0f);

    for (int i = 0; i < 3; ++i) {
        runtime.Frame(engine::kTestFrame);
    }

    EXPECT_FLOAT_EQ(heavy->gameObject().GetComponent<Fly>()->mass, 2.0f);
    const float lightMomentum = light->mass() * light->velocity().y;
    // Momentum is force times time, so twice the force over the same three frames gives twice the
    // momentum, although both bodies gain the same speed.
    const float heavyMomentum = heavy->mass() * heavy->velocity().y;
    EXPECT_GT(lightMomentum, 0.0f);
    EXPECT_NEAR(heavyMomentum, 2.0f * lightMomentum, 1e-4f);
    EXPECT_NEAR(light->velocity().x, 0.0f, 1e-6f);
}

TEST_F(FlyTest, SetMassTakesTheWeightTheEditorGaveLater) {
    engine::Rigidbody2D* body = Floater(0, 1.0f);
    runtime.Frame(engine::kTestFrame);

    // This changes the body alone; Fly keeps its stored 1 until SetMass reads the body again.
    body->setMass(4.0f);
    body->gameObject().GetComponent<Fly>()->SetMass();

    EXPECT_FLOAT_EQ(body->gameObject().GetComponent<Fly>()->mass, 4.0f);
}

}  // namespace
}  // namespace game
