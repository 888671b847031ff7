/*
 * Tests that an object's held bodies are let go to physics, and that a speed and a weight reach
 * the components set for them or do nothing when there are none. HeldBody builds the kinematic
 * bodies the tests put into the script's fields. Results are read back from the bodies and the
 * motor themselves, not only through the script.
 */
#include "game/play/off_kine_script.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "game/slicing/rod_rotation.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

engine::Rigidbody2D* HeldBody(const char* name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    auto* body = object->AddComponent<engine::Rigidbody2D>();
    object->AddComponent<engine::BoxCollider2D>();
    body->setIsKinematic(true);
    return body;
}

using OffKineScriptTest = engine::RuntimeTest;

TEST_F(OffKineScriptTest, OffKineReleasesEveryBodyThatStillExists) {
    auto* script = engine::GameObject::Create("Object")->AddComponent<OffKineScript>();
    engine::Rigidbody2D* first = HeldBody("First");
    engine::Rigidbody2D* second = HeldBody("Second");
    engine::Ref<engine::Rigidbody2D> gone = HeldBody("Gone");
    // The destroyed body sits between two live ones, so a loop that stopped at it would leave
    // second kinematic.
    script->Rigs = {first, gone, second};
    engine::Destroy(&gone->gameObject());
    runtime.Frame(engine::kTestFrame);

    script->OffKine();
    // Ten frames let gravity act: first must end with a downward velocity, which a cleared flag
    // alone would not show.
    for (int i = 0; i < 10; ++i) {
        runtime.Frame(engine::kTestFrame);
    }

    EXPECT_FALSE(first->isKinematic());
    EXPECT_FALSE(second->isKinematic());
    EXPECT_LT(first->velocity().y, 0.0f);
}

TEST_F(OffKineScriptTest, MotorAndWeightGoToTheirBodies) {
    auto* script = engine::GameObject::Create("Object")->AddComponent<OffKineScript>();
    script->rodRotation = engine::GameObject::Create("Motor")->AddComponent<RodRotation>();
    script->rigWeight = HeldBody("Weight");

    script->Rotate(45.0f);
    script->Weight(3.0f);

    EXPECT_EQ(script->rodRotation->speed, 45.0f);
    EXPECT_EQ(script->RotationSpeed(), 45.0f);
    EXPECT_EQ(script->rigWeight->mass(), 3.0f);
}

TEST_F(OffKineScriptTest, ObjectWithoutMotorTurnsAtNoSpeed) {
    auto* script = engine::GameObject::Create("Object")->AddComponent<OffKineScript>();

    // Neither rodRotation nor rigWeight is set, so both calls have to pass over an empty
    // reference.
    script->Rotate(45.0f);
    script->Weight(3.0f);

    EXPECT_EQ(script->RotationSpeed(), 0.0f);
}

}  // namespace
}  // namespace game
