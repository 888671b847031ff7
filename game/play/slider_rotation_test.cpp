/*
 * Tests that one slider value reaches the six motors with its sign turned, and that empty motor
 * fields do no harm. Each test fills the slider's fields, makes one call and reads the speeds from
 * the motors.
 */
#include "game/play/slider_rotation.hpp"

#include <gtest/gtest.h>

#include <array>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "game/slicing/rod_rotation.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using SliderRotationTest = engine::RuntimeTest;

TEST_F(SliderRotationTest, ValueTurnsAllSixMotorsTheOtherWay) {
    auto* slider = engine::GameObject::Create("Slider")->AddComponent<SliderRotation>();
    std::array<RodRotation*, 6> motors{};
    // A reference to the array's element, so that the assignment fills motors and not a copy.
    for (RodRotation*& motor : motors) {
        motor = engine::GameObject::Create("Motor")->AddComponent<RodRotation>();
    }
    slider->rodRotation = motors[0];
    slider->rodRotation_Tire = motors[1];
    slider->rodRotation_Walk = motors[2];
    slider->rodRotation_Button = motors[3];
    slider->rodRotation_Button_Tire = motors[4];
    slider->rodRotation_Button_Walk = motors[5];

    slider->ChageRotateSpeed(30.0f);

    for (const RodRotation* motor : motors) {
        EXPECT_EQ(motor->speed, -30.0f);
    }
}

TEST_F(SliderRotationTest, MissingMotorsArePassedOver) {
    auto* slider = engine::GameObject::Create("Slider")->AddComponent<SliderRotation>();
    auto* walk = engine::GameObject::Create("Walk")->AddComponent<RodRotation>();
    // Two empty fields come before this one and three after, so the loop must go on past both.
    slider->rodRotation_Walk = walk;

    slider->ChageRotateSpeed(-12.5f);

    EXPECT_EQ(walk->speed, 12.5f);
}

}  // namespace
}  // namespace game
