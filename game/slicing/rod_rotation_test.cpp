/*
 * Drives a motor through simulated frames while pushing against it, and checks that its body keeps
 * the set speed and follows a change of it.
 */
#include "game/slicing/rod_rotation.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using RodRotationTest = engine::RuntimeTest;

TEST_F(RodRotationTest, MotorHoldsItsSpeedAgainstAPush) {
    engine::GameObject* axle = engine::GameObject::Create("Motor");
    auto* body = axle->AddComponent<engine::Rigidbody2D>();
    body->setGravityScale(0.0f);
    axle->AddComponent<engine::BoxCollider2D>();
    auto* motor = axle->AddComponent<RodRotation>();
    motor->speed = 90.0f;

    for (int i = 0; i < 5; ++i) {
        runtime.Frame(engine::kTestFrame);
        // Each push comes after a frame, so the extra frame below lets the motor answer the last
        // one before the check.
        body->AddTorque(-100.0f);
    }
    runtime.Frame(engine::kTestFrame);

    EXPECT_NEAR(body->angularVelocity(), 90.0f, 1e-3f);
    // Speed is read again on each update, so one frame is enough.
    motor->speed = -30.0f;
    runtime.Frame(engine::kTestFrame);
    EXPECT_NEAR(body->angularVelocity(), -30.0f, 1e-3f);
}

}  // namespace
}  // namespace game
