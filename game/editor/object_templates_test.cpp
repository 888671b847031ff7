/*
 * Builds objects from the templates and checks each against a row of expected values. A
 * parameterised test takes one row at a time, instantiates its shape index and compares name,
 * layer, scale, mass, components and collider with the row. A second test sweeps a wider range of
 * indices to confirm that templates exist for the listed ones and nowhere else in that range. The
 * two tests keep separate lists, so adding or removing a template means changing the rows, the
 * ranges and the expected count together.
 */
#include "game/editor/object_templates.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/editor/obj_info.hpp"
#include "game/slicing/fly.hpp"
#include "game/slicing/geometry/cleaver2d_geometry.hpp"
#include "game/slicing/rod_rotation.hpp"
#include "game/slicing/rod_script.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

// What a row expects of RodScript: None means the object has no such component, Cuttable means it
// has one with CantCut false, and Never means it has one with CantCut true.
enum class Cut { None, Cuttable, Never };

// The rows are brace-initialised by position, so the field order must match them; swapping motor
// and floats, both bool, would still compile and check the wrong component.
struct TemplateCase {
    int shape;
    const char* name;
    TemplateContainer container;
    Cut cut;
    bool motor;
    bool floats;
    // The polygon's corner count, or 0 for a circle collider.
    size_t corners;
    float scaleX;
    float scaleY;
    int layer;
};

class TemplateTest : public engine::WithRuntime<::testing::TestWithParam<TemplateCase>> {
protected:
    // Turns stderr logging off for the length of a test; TearDown turns it on again so that later
    // tests in the same process still log there.
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }
};

TEST_P(TemplateTest, BuildsTheShapeItsIndexNames) {
    const TemplateCase& c = GetParam();
    ASSERT_TRUE(HasObjectTemplate(c.shape));
    EXPECT_EQ(ContainerOf(c.shape), c.container);
    engine::GameObject* object = InstantiateShapeOf(c.shape, nullptr);
    // ASSERT stops the test here, since the lines below dereference the object; an EXPECT would go
    // on into a null pointer.
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name(), c.name);
    EXPECT_EQ(object->layer(), c.layer);
    EXPECT_EQ(object->transform().localScale().x, c.scaleX);
    EXPECT_EQ(object->transform().localScale().y, c.scaleY);
    ASSERT_NE(object->GetComponent<ObjInfo>(), nullptr);
    EXPECT_EQ(object->GetComponent<ObjInfo>()->ShapeIndex, c.shape);
    ASSERT_NE(object->GetComponent<engine::SpriteRenderer>(), nullptr);
    EXPECT_NE(object->GetComponent<engine::SpriteRenderer>()->sprite(), nullptr);
    ASSERT_NE(object->GetComponent<engine::Rigidbody2D>(), nullptr);
    // Checks that the body agrees with TemplateMass, not what the mass is: the rows hold no
    // masses.
    EXPECT_EQ(object->GetComponent<engine::Rigidbody2D>()->mass(), TemplateMass(c.shape));

    const RodScript* rod = object->GetComponent<RodScript>();
    // Works both ways: a row with None fails if a RodScript turns up, the others fail if it is
    // missing.
    EXPECT_EQ(rod != nullptr, c.cut != Cut::None);
    if (rod) {
        EXPECT_EQ(rod->CantCut, c.cut == Cut::Never);
    }
    EXPECT_EQ(object->GetComponent<RodRotation>() != nullptr, c.motor);
    EXPECT_EQ(object->GetComponent<Fly>() != nullptr, c.floats);

    if (c.corners == 0) {
        EXPECT_NE(object->GetComponent<engine::CircleCollider2D>(), nullptr);
    } else {
        const auto* polygon = object->GetComponent<engine::PolygonCollider2D>();
        ASSERT_NE(polygon, nullptr);
        EXPECT_EQ(polygon->points().size(), c.corners);
        // Counter-clockwise, as cuts and the concave split expect.
        EXPECT_GT(Cleaver2DGeometry::Area(polygon->points()), 0.0f);
    }
}

constexpr auto B = TemplateContainer::Balls;
constexpr auto A = TemplateContainer::Axes;
constexpr auto P = TemplateContainer::PhysicsObjects;

// Each row becomes a test of its own, named by the lambda from the row's name, so names must be
// unique and made of letters, digits and underscores. Row 31, for example, expects a RodScript
// with CantCut false, no motor or Fly, a four-cornered polygon, scale 3 by 0.7 and layer 9.
INSTANTIATE_TEST_SUITE_P(
    Template, TemplateTest,
    ::testing::Values(TemplateCase{-2, "Ball_B", B, Cut::None, false, false, 0, 2, 2, 0},
                      TemplateCase{-1, "Ball_A", B, Cut::None, false, false, 0, 2, 2, 0},
                      TemplateCase{0, "Pivot", A, Cut::None, false, false, 0, 1, 1, 9},
                      TemplateCase{1, "MotorAxle", A, Cut::None, true, false, 0, 1, 1, 9},
                      TemplateCase{2, "Tire", A, Cut::None, true, false, 0, 1, 1, 9},
                      TemplateCase{3, "Walker", A, Cut::None, true, false, 4, 1, 1, 9},
                      TemplateCase{10, "WoodPlank", P, Cut::Cuttable, false, false, 4, 1, 1, 9},
                      TemplateCase{11, "WoodLongPlank", P, Cut::Cuttable, false, false, 4, 1, 1, 9},
                      TemplateCase{12, "WoodDisc", P, Cut::Cuttable, false, false, 32, 1, 1, 9},
                      TemplateCase{13, "WoodWedge", P, Cut::Cuttable, false, false, 3, 1, 1, 9},
                      TemplateCase{20, "MetalPlank", P, Cut::Never, false, false, 4, 1, 1, 9},
                      TemplateCase{21, "MetalLongPlank", P, Cut::Never, false, false, 4, 1, 1, 9},
                      TemplateCase{22, "MetalDisc", P, Cut::Never, false, false, 32, 1, 1, 9},
                      TemplateCase{23, "MetalWedge", P, Cut::Never, false, false, 3, 1, 1, 9},
                      TemplateCase{24, "SteelBall", P, Cut::Never, false, false, 0, 1, 1, 9},
                      TemplateCase{25, "SteelCrate", P, Cut::Never, false, false, 4, 1, 1, 9},
                      TemplateCase{30, "BlockSmall", P, Cut::Cuttable, false, false, 4, 1, 1, 9},
                      TemplateCase{31, "BlockWide", P, Cut::Cuttable, false, false, 4, 3, 0.7f, 9},
                      TemplateCase{32, "BlockLongWide", P, Cut::Cuttable, false, false, 4, 5.2f, 0.7f, 9},
                      TemplateCase{33, "BlockSquare", P, Cut::Cuttable, false, false, 4, 2, 2, 9},
                      TemplateCase{34, "BlockLarge", P, Cut::Cuttable, false, false, 4, 3, 3.6f, 9},
                      TemplateCase{35, "BlockLargeWide", P, Cut::Cuttable, false, false, 4, 5.2f, 2.5f, 9},
                      TemplateCase{36, "Ground", P, Cut::None, false, false, 4, 20, 2.5f, 30},
                      TemplateCase{37, "BlockSquareLarge", P, Cut::Cuttable, false, false, 4, 3, 3, 9},
                      TemplateCase{38, "BlockL", P, Cut::Cuttable, false, false, 6, 1, 1, 9},
                      TemplateCase{39, "BlockCup", P, Cut::Cuttable, false, false, 8, 1, 1, 9},
                      TemplateCase{40, "BalloonPlank", P, Cut::Cuttable, false, true, 4, 1, 1, 9},
                      TemplateCase{41, "Balloon", P, Cut::None, false, true, 0, 1, 1, 9},
                      TemplateCase{42, "IcePlank", P, Cut::Cuttable, false, false, 4, 1, 1, 9},
                      TemplateCase{43, "Bumper", P, Cut::None, false, false, 0, 1, 1, 9}),
    [](const ::testing::TestParamInfo<TemplateCase>& info) { return std::string(info.param.name); });

using TemplateIndices = engine::RuntimeTest;

TEST_F(TemplateIndices, OnlyTheIndicesOfTheTableHaveTemplates) {
    int count = 0;
    // Runs from -10 to 59, so it also visits the gaps 4 to 9, 14 to 19 and 26 to 29 and some
    // indices beyond each end.
    for (int shape = -10; shape < 60; ++shape) {
        if (!HasObjectTemplate(shape)) {
            EXPECT_EQ(InstantiateShapeOf(shape, nullptr), nullptr) << shape;
            continue;
        }
        ++count;
        // The ranges catch an extra template and the count below a missing one: 6 + 4 + 6 + 14 =
        // 30.
        const bool listed = (shape >= -2 && shape <= 3) || (shape >= 10 && shape <= 13) ||
                            (shape >= 20 && shape <= 25) || (shape >= 30 && shape <= 43);
        EXPECT_TRUE(listed) << shape;
    }
    EXPECT_EQ(count, 30);
}

}  // namespace
}  // namespace game
