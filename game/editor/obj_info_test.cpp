/*
 * Checks the records ObjInfo writes and the removal of its edit collider, on real objects inside a
 * runtime. The rotation cases share one parameterised test, and the two plain tests each create a
 * runtime of their own.
 */
#include "game/editor/obj_info.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "game/play/off_kine_script.hpp"
#include "game/slicing/rod_rotation.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

// The label becomes the end of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct RotationCase {
    const char* label;
    float turned;
    double written;
};

class ObjInfoRotationTest : public engine::WithRuntime<::testing::TestWithParam<RotationCase>> {};

TEST_P(ObjInfoRotationTest, IsWrittenFromZeroToBelow360) {
    engine::GameObject* object = engine::GameObject::Create("Shape");
    object->transform().setRotation(GetParam().turned);
    EXPECT_NEAR(object->AddComponent<ObjInfo>()->GetObjInfoByDoubleArray()[3], GetParam().written, 1e-3);
}

// The cases cover both ends of the range: -30 + 360 gives 330, 725 - 720 gives 5, and a full turn
// either way gives 0, not 360.
INSTANTIATE_TEST_SUITE_P(
    ObjInfo, ObjInfoRotationTest,
    ::testing::Values(RotationCase{"unturned", 0.0f, 0.0}, RotationCase{"minus_30", -30.0f, 330.0},
                      RotationCase{"full_turn", 360.0f, 0.0}, RotationCase{"two_and_a_bit", 725.0f, 5.0},
                      RotationCase{"minus_full_turn", -360.0f, 0.0}),
    [](const ::testing::TestParamInfo<RotationCase>& info) { return std::string(info.param.label); });

TEST(ObjInfo, WritesTheHeldMotorsSpeedOverItsOwn) {
    engine::Runtime runtime;
    engine::GameObject* object = engine::GameObject::Create("Motor");
    object->AddComponent<RodRotation>()->speed = 30.0f;
    auto* info = object->AddComponent<ObjInfo>();
    EXPECT_EQ(info->GetObjInfoByDoubleArray()[5], 30.0);

    // The second motor sits on another object, so -45 can only be reached through OffKineScript,
    // while the object's own motor still says 30.
    engine::GameObject* other = engine::GameObject::Create("Other motor");
    auto* held = other->AddComponent<RodRotation>();
    held->speed = -45.0f;
    object->AddComponent<OffKineScript>()->rodRotation = held;
    EXPECT_EQ(info->GetObjInfoByDoubleArray()[5], -45.0);
}

TEST(ObjInfo, TheEditColliderGoesAndTheRestStays) {
    engine::Runtime runtime;
    engine::GameObject* object = engine::GameObject::Create("Pivot");
    auto* play = object->AddComponent<engine::CircleCollider2D>();
    auto* info = object->AddComponent<ObjInfo>();
    // Called once with no edit collider set: the play collider must survive this too.
    info->DeleteForEditCollider();
    info->forEdit = object->AddComponent<engine::CircleCollider2D>();
    info->DeleteForEditCollider();
    // A frame runs before the check so that the destruction has taken effect.
    runtime.Frame(1.0f / 60.0f);
    EXPECT_EQ(object->GetComponents<engine::CircleCollider2D>(),
              std::vector<engine::CircleCollider2D*>{play});
}

}  // namespace
}  // namespace game
