/*
 * Runs real cuts through physics objects in a small test scene and checks what is left: the
 * records, the pieces' bodies, outlines, names and meshes, and the stage's cut budget. The fixture
 * places objects, Cut sends one segment through them, and Pieces flattens the records into a list.
 * Records pile up from cut to cut, so a test that cuts twice clears them in between. A cut object
 * stays until the next frame runs, and tests use that both to read the old body and to check that
 * it goes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/math/circle.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/slicing/cleaver2d.hpp"
#include "game/slicing/fly.hpp"
#include "game/slicing/rod_script.hpp"
#include "game/slicing/sliced_sprite.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

const std::vector<Vector2> kSquare{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
// Counter-clockwise; its notch is the upper right quarter.
const std::vector<Vector2> kL{{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}};
// Counter-clockwise; walls and floor 0.5 thick.
const std::vector<Vector2> kCup{{-1, -1},      {1, -1},        {1, 1},     {0.5f, 1},
                                {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 1}, {-1, 1}};

// Takes a copy, so the named outline stays as it is. The shape is the same, but a
// counter-clockwise outline comes back clockwise.
std::vector<Vector2> Reversed(std::vector<Vector2> points) {
    std::reverse(points.begin(), points.end());
    return points;
}

// Shared ground for the cut tests: a loaded scene, a manager with a budget of five cuts and
// helpers that place, cut and collect.
class SliceAllSprites : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        runtime.SetBuildList({"1", "Cleared_Editor"});
        for (const char* name : {"1", "Cleared_Editor"}) {
            // The scenes have nothing in them, so a test meets only the objects it places itself,
            // besides the manager.
            runtime.RegisterScene(name, [](engine::Scene&) {});
        }
        engine::SceneManager::LoadScene("1");
        runtime.Frame(engine::kTestFrame);
        manager = GameObject::Create("Manager")->AddComponent<Cleaver2DDemoManager>();
        // Tests read counted cuts off this number: 4 means one was counted, 5 none.
        manager->possibleCount = 5;
    }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    // A cuttable object as a stage places it: body, collider, sprite and rod.
    template <class Collider>
    GameObject* Cuttable(const std::string& name, Vector2 position, float mass = 1.0f) {
        GameObject* object = GameObject::Create(name);
        object->transform().setLocalPosition(position);
        auto* body = object->AddComponent<engine::Rigidbody2D>();
        // Without gravity the objects stay where they were placed while frames run, so a second
        // cut can be aimed by the same coordinates.
        body->setGravityScale(0.0f);
        body->setMass(mass);
        object->AddComponent<Collider>();
        auto* sprite = object->AddComponent<engine::SpriteRenderer>();
        auto texture = engine::Texture::Placeholder();
        // With half the texture's width as pixels per unit, the sprite is two units wide whatever
        // the texture: width / (width / 2) = 2. That matches the width of Box.
        sprite->setSprite(engine::Sprite::Create(
            texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
            {0.5f, 0.5f}, texture->width() / 2.0f));
        return object;
    }
    GameObject* Box(const std::string& name, Vector2 position, float mass = 1.0f) {
        GameObject* object = Cuttable<engine::BoxCollider2D>(name, position, mass);
        object->GetComponent<engine::BoxCollider2D>()->setSize({2, 2});
        object->AddComponent<RodScript>();
        return object;
    }
    GameObject* Outline(const std::string& name, Vector2 position, std::vector<Vector2> points) {
        GameObject* object = Cuttable<engine::PolygonCollider2D>(name, position);
        object->GetComponent<engine::PolygonCollider2D>()->setPoints(std::move(points));
        object->AddComponent<RodScript>();
        return object;
    }

    // Cut objects are destroyed, not just deactivated, and records are added to those already
    // there.
    void Cut(Vector2 from, Vector2 to) { Cleaver2D::SliceAllSprites(from, to, true, records); }

    // Keeps record order, then creation order, so when the first object is cut in two, the first
    // two entries are its halves. The pointers are plain and do not notice when a piece is
    // destroyed.
    std::vector<GameObject*> Pieces() const {
        std::vector<GameObject*> pieces;
        for (const Cleaver2DSliceInfo& record : records) {
            for (const auto& piece : record.ChildObjects()) {
                pieces.push_back(piece.get());
            }
        }
        return pieces;
    }

    // A reference into the piece's collider, in the piece's own frame, valid while that collider
    // lives and keeps its points.
    static const std::vector<Vector2>& OutlineOf(const GameObject& piece) {
        return piece.GetComponent<engine::PolygonCollider2D>()->points();
    }

    Cleaver2DDemoManager* manager = nullptr;
    std::vector<Cleaver2DSliceInfo> records;
};

struct BodyCase {
    const char* name;
    bool kinematic;
    bool freezeRotation;
    // A body that cannot turn keeps none of the turn it is given.
    float angularVelocity;
};

class SliceAllSpritesBodies : public SliceAllSprites, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(SliceAllSpritesBodies, HalvesShareTheMassAndCopyTheParentsBody) {
    // Mass 3 over an area of 4: each half has area 2 and must get 2 / 4 * 3 = 1.5.
    GameObject* box = Box("Box", {0, 0}, 3.0f);
    auto* body = box->GetComponent<engine::Rigidbody2D>();
    body->setIsKinematic(GetParam().kinematic);
    body->setVelocity({1.5f, -2.0f});
    body->setAngularVelocity(30.0f);
    body->setDrag(0.25f);
    body->setAngularDrag(0.75f);
    body->setGravityScale(0.5f);
    body->setFreezeRotation(GetParam().freezeRotation);
    body->setInterpolation(engine::RigidbodyInterpolation2D::Interpolate);
    body->setSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
    body->setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    // Two different materials, so that a mix-up between the body's and the collider's would show.
    auto bodyMaterial = std::make_shared<engine::PhysicsMaterial2D>(engine::PhysicsMaterial2D{0.9f, 0.2f});
    auto colliderMaterial =
        std::make_shared<engine::PhysicsMaterial2D>(engine::PhysicsMaterial2D{0.1f, 0.8f});
    body->setSharedMaterial(bodyMaterial);
    box->GetComponent<engine::BoxCollider2D>()->setSharedMaterial(colliderMaterial);
    engine::Ref<GameObject> parent = box;

    Cut({0, -3}, {0, 3});

    ASSERT_EQ(records.size(), 1u);
    // The record has let go of the parent although the object itself lives until the next frame.
    EXPECT_FALSE(records[0].SlicedObject);
    EXPECT_NEAR(records[0].SliceEnterWorldPosition.y, -1.0f, 1e-3f);
    EXPECT_NEAR(records[0].SliceExitWorldPosition.y, 1.0f, 1e-3f);
    const std::vector<GameObject*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->name(), "Box1");
    EXPECT_EQ(pieces[1]->name(), "Box2");
    for (GameObject* piece : pieces) {
        auto* pieceBody = piece->GetComponent<engine::Rigidbody2D>();
        EXPECT_FLOAT_EQ(pieceBody->mass(), 1.5f);
        EXPECT_EQ(pieceBody->isKinematic(), GetParam().kinematic);
        // Each piece carries on the parent's motion: its centre moves as that point of the parent did.
        const Vector2 arm = pieceBody->worldCenterOfMass() - body->worldCenterOfMass();
        // Degrees to radians: 30 becomes about 0.524. For the half centred 0.5 left of the middle
        // the arm is (-0.5, 0), so its velocity is (1.5, -2.0 - 0.262).
        const float turn = GetParam().angularVelocity * 3.14159265f / 180.0f;
        EXPECT_NEAR(pieceBody->velocity().x, 1.5f - turn * arm.y, 1e-4f);
        EXPECT_NEAR(pieceBody->velocity().y, -2.0f + turn * arm.x, 1e-4f);
        EXPECT_NEAR(pieceBody->angularVelocity(), GetParam().angularVelocity, 1e-3f);
        EXPECT_EQ(pieceBody->drag(), 0.25f);
        EXPECT_EQ(pieceBody->angularDrag(), 0.75f);
        EXPECT_EQ(pieceBody->gravityScale(), 0.5f);
        EXPECT_EQ(pieceBody->freezeRotation(), GetParam().freezeRotation);
        EXPECT_EQ(pieceBody->interpolation(), engine::RigidbodyInterpolation2D::Interpolate);
        EXPECT_EQ(pieceBody->sleepMode(), engine::RigidbodySleepMode2D::NeverSleep);
        EXPECT_EQ(pieceBody->collisionDetectionMode(), engine::CollisionDetectionMode2D::Continuous);
        EXPECT_EQ(pieceBody->sharedMaterial(), bodyMaterial);
        EXPECT_EQ(piece->GetComponent<engine::PolygonCollider2D>()->sharedMaterial(), colliderMaterial);
        EXPECT_EQ(piece->GetComponent<Fly>(), nullptr);
        EXPECT_NE(piece->GetComponent<RodScript>(), nullptr);
    }
    EXPECT_EQ(manager->possibleCount, 4);
    // Still alive at this point, which is why its body could be read in the loop above; the frame
    // then removes it.
    EXPECT_TRUE(parent);
    runtime.Frame(engine::kTestFrame);
    EXPECT_FALSE(parent);
}

// The second body is kinematic and cannot turn, so the 30 degrees it is given must come out as 0
// on its pieces.
INSTANTIATE_TEST_SUITE_P(Bodies, SliceAllSpritesBodies,
                         ::testing::Values(BodyCase{"Dynamic", false, false, 30.0f},
                                           BodyCase{"KinematicWithoutTurning", true, true, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The circle is cut as a polygon of 32 points. Passing between vertices, the line leaves 16 on
// each side and adds its two crossing points: 16 + 2 = 18.
TEST_F(SliceAllSprites, CircleCutThroughItsCentreGivesTwoPiecesOfEighteenPoints) {
    GameObject* circle = Cuttable<engine::CircleCollider2D>("Circle", {0, 0});
    circle->GetComponent<engine::CircleCollider2D>()->setRadius(1.0f);
    circle->AddComponent<RodScript>();
    // Turned by half a vertex step from the horizontal, so the line passes between vertices.
    const float a = 3.14159265f / 32.0f;
    const Vector2 along{std::cos(a), std::sin(a)};

    Cut(along * -3.0f, along * 3.0f);

    const std::vector<GameObject*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    for (GameObject* piece : pieces) {
        EXPECT_EQ(OutlineOf(*piece).size(), 18u);
        EXPECT_EQ(piece->GetComponent<engine::MeshFilter>()->mesh()->vertices().size(), 18u);
    }
}

struct CornerCase {
    const char* name;
    std::vector<Vector2> outline;
    Vector2 scale;
    // The two outline points the cut passes through, opposite each other.
    size_t from;
    size_t to;
};

class SliceAllSpritesCorners : public SliceAllSprites, public ::testing::WithParamInterface<CornerCase> {};

// Hit points land a rounding error off the corners they pass through, by a different error at
// every rotation.
TEST_P(SliceAllSpritesCorners, CutThroughOppositeCornersCutsAtEveryRotation) {
    // Each of the 40 rotations counts one cut, so the budget starts above that; 100 - 40 = 60 is
    // checked at the end.
    manager->possibleCount = 100;
    const CornerCase& shape = GetParam();
    for (int step = 0; step < 40; ++step) {
        // Runs from 1 to 352 degrees in steps of 9 and never lands on a multiple of 90, where the
        // rounding could vanish.
        const float degrees = 1.0f + 9.0f * static_cast<float>(step);
        SCOPED_TRACE(degrees);
        GameObject* object = Outline("Shape", {1.3f, -2.7f}, shape.outline);
        object->transform().setLocalScale({shape.scale.x, shape.scale.y, 1.0f});
        object->transform().setLocalRotation(degrees);
        // The corners are taken after position, scale and turn are set, because the cut is given
        // in world coordinates.
        const Vector2 a = object->transform().TransformPoint(shape.outline[shape.from]);
        const Vector2 b = object->transform().TransformPoint(shape.outline[shape.to]);
        // Areas are compared in the object's own frame, without its scale: the square has 1 there,
        // though it covers 4 in the world, and each piece must have 0.5.
        const float parentArea = Cleaver2D::GetArea(shape.outline);
        records.clear();

        // Extends the line by half its length past both corners, so it starts and ends outside the
        // shape.
        Cut(a + (a - b) * 0.5f, b + (b - a) * 0.5f);

        const std::vector<GameObject*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u);
        for (GameObject* piece : pieces) {
            EXPECT_NEAR(Cleaver2D::GetArea(OutlineOf(*piece)), parentArea / 2.0f, 1e-4f);
            EXPECT_TRUE(Cleaver2D::IsConvex(OutlineOf(*piece)));
            engine::Destroy(piece);
        }
        runtime.Frame(engine::kTestFrame);
    }
    EXPECT_EQ(manager->possibleCount, 60);
}

// Both index pairs are half an outline apart, which makes them opposite: 2 of 4 points for the
// square, 16 of 32 for the disc.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SliceAllSpritesCorners,
    ::testing::Values(
        CornerCase{"Square", {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}, {2, 2}, 0, 2},
        CornerCase{"Disc", engine::CirclePoints({0, 0}, 1.0f, 32), {1, 1}, 3, 19}),
    [](const auto& info) { return std::string(info.param.name); });

// Back-layer objects are greyed and meet only the back layer; so must every piece of them.
TEST_F(SliceAllSprites, PiecesKeepTheParentsLayerAndTint) {
    const engine::Color grey{0.65f, 0.65f, 0.65f, 1.0f};
    GameObject* box = Box("Back", {0, 0});
    box->setLayer(10);
    box->GetComponent<engine::SpriteRenderer>()->setColor(grey);
    Cut({0.5f, -3}, {0.5f, 3});
    runtime.Frame(engine::kTestFrame);
    std::vector<GameObject*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    records.clear();

    // The first piece lies left of x = 0.5; cut it again.
    Cut({-3, -0.5f}, {0.25f, -0.5f});

    // Adds the second cut's two pieces to the first two. The piece just cut is not removed before
    // the next frame, so it can be checked with the rest.
    for (GameObject* piece : Pieces()) {
        pieces.push_back(piece);
    }
    ASSERT_EQ(pieces.size(), 4u);
    for (GameObject* piece : pieces) {
        SCOPED_TRACE(piece->name());
        EXPECT_EQ(piece->layer(), 10);
        const engine::Mesh& mesh = *piece->GetComponent<engine::MeshFilter>()->mesh();
        EXPECT_EQ(mesh.colors(), std::vector<engine::Color>(mesh.vertices().size(), grey));
    }
}

struct ConcaveCase {
    const char* name;
    std::vector<Vector2> outline;
};

class SliceAllSpritesConcave : public SliceAllSprites, public ::testing::WithParamInterface<ConcaveCase> {};

// An L has area 3, and the line at x = -0.5 takes a strip of 0.5 by 2 off it, leaving parts of 1
// and 2. As a concave cut it names its pieces in another way, gives them no rod and leaves the
// budget alone.
TEST_P(SliceAllSpritesConcave, PiecesCoverTheOutlineAndCountNothing) {
    Outline("L", {0, 0}, GetParam().outline);

    Cut({-0.5f, -3}, {-0.5f, 3});

    const std::vector<GameObject*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->name(), "L_child0");
    EXPECT_EQ(pieces[1]->name(), "L_child1");
    float total = 0.0f;
    for (GameObject* piece : pieces) {
        total += Cleaver2D::GetArea(OutlineOf(*piece));
        EXPECT_EQ(piece->GetComponent<RodScript>(), nullptr);
        EXPECT_FALSE(piece->GetComponent<engine::MeshFilter>()->mesh()->triangles().empty());
    }
    EXPECT_NEAR(total, 3.0f, 1e-4f);
    EXPECT_EQ(manager->possibleCount, 5);
}

INSTANTIATE_TEST_SUITE_P(Windings, SliceAllSpritesConcave,
                         ::testing::Values(ConcaveCase{"CounterClockwise", kL},
                                           ConcaveCase{"Clockwise", Reversed(kL)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EdgeCutCase {
    const char* name;
    std::vector<Vector2> outline;
    Vector2 from;
    Vector2 to;
};

class SliceAllSpritesAlongEdges : public SliceAllSprites,
                                  public ::testing::WithParamInterface<EdgeCutCase> {};

// A line along an outer edge separates nothing: the object must stay itself, still cuttable,
// not turn into one uncuttable copy of its own outline.
TEST_P(SliceAllSpritesAlongEdges, ConcaveObjectStaysWholeAndCuttable) {
    engine::Ref<GameObject> shape = Outline("Shape", {0, 0}, GetParam().outline);

    Cut(GetParam().from, GetParam().to);
    runtime.Frame(engine::kTestFrame);

    EXPECT_TRUE(records.empty());
    ASSERT_TRUE(shape);
    records.clear();
    // Shows that the object still has its rod. On the cup this line goes through the floor and
    // then follows the inner face of the left wall, which still gives two parts.
    Cut({-0.5f, -3}, {-0.5f, 3});
    EXPECT_EQ(Pieces().size(), 2u);
}

// The edge lines come from outside on both ends, and one outer edge is tried in both directions.
// The last case would split off a strip only 0.001 wide.
INSTANTIATE_TEST_SUITE_P(Edges, SliceAllSpritesAlongEdges,
                         ::testing::Values(EdgeCutCase{"LBottom", kL, {-3, -1}, {3, -1}},
                                           EdgeCutCase{"LLeft", kL, {-1, -3}, {-1, 3}},
                                           EdgeCutCase{"LRight", kL, {1, -3}, {1, 3}},
                                           EdgeCutCase{"CupBottom", kCup, {-3, -1}, {3, -1}},
                                           EdgeCutCase{"CupLeft", kCup, {-1, -3}, {-1, 3}},
                                           EdgeCutCase{"CupRight", kCup, {1, -3}, {1, 3}},
                                           EdgeCutCase{"CupRightDownwards", kCup, {1, 3}, {1, -3}},
                                           // The strip it would shave off is too thin to collide, so nothing
                                           // is left to separate from.
                                           EdgeCutCase{"LTooThinStrip", kL, {-0.999f, -3}, {-0.999f, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliceAllSprites, ConcavePiecesAreNeverCutAgain) {
    Outline("L", {0, 0}, kL);
    Cut({-0.5f, -3}, {-0.5f, 3});
    // The L is gone after this frame, so what the next line crosses is its two pieces, which have
    // no rod.
    runtime.Frame(engine::kTestFrame);
    records.clear();

    Cut({-3, -0.5f}, {3, -0.5f});

    EXPECT_TRUE(records.empty());
}

// Boxes of width 2 placed 3 apart leave gaps of 1, so the line enters and leaves each on its own:
// three records, six pieces, one counted cut.
TEST_F(SliceAllSprites, OneReleaseAcrossThreeBoxesCountsOneCut) {
    Box("A", {-3, 0});
    Box("B", {0, 0});
    Box("C", {3, 0});

    Cut({-5, 0.25f}, {5, 0.25f});

    EXPECT_EQ(records.size(), 3u);
    EXPECT_EQ(Pieces().size(), 6u);
    EXPECT_EQ(manager->possibleCount, 4);
}

// A convex cut appends 1 or 2 to the parent's name, so the first piece of Box1 is Box11. The count
// on that piece is 1 because it was cut from a piece and not from the placed object.
TEST_F(SliceAllSprites, PieceNamesGrowWithEveryCut) {
    Box("Box", {0, 0});
    Cut({0.5f, -3}, {0.5f, 3});
    ASSERT_EQ(Pieces().size(), 2u);
    EXPECT_EQ(Pieces()[0]->name(), "Box1");
    runtime.Frame(engine::kTestFrame);
    records.clear();

    // Box1 lies left of x = 0.5; cut it across.
    Cut({-3, -0.5f}, {0.25f, -0.5f});

    const std::vector<GameObject*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->name(), "Box11");
    EXPECT_EQ(pieces[1]->name(), "Box12");
    EXPECT_EQ(pieces[0]->GetComponent<SlicedSprite>()->CutsSinceParentObject(), 1);
}

// The segment starts in the middle of the first box, so that box is never entered from outside and
// stays. The second spans x = 3 to 5 and is crossed at heights of about 0.21 to 0.36.
TEST_F(SliceAllSprites, SegmentStartingInsideAnObjectLeavesItWhole) {
    engine::Ref<GameObject> inside = Box("Inside", {0, 0});
    Box("Crossed", {4, 0});

    Cut({0, 0}, {7, 0.5f});
    runtime.Frame(engine::kTestFrame);

    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Pieces()[0]->name(), "Crossed1");
    EXPECT_TRUE(inside);
}

TEST_F(SliceAllSprites, UsedUpBudgetRefusesOutsideTheClearedEditorScene) {
    engine::LogCapture log;
    manager->isCutEnable = false;
    engine::Ref<GameObject> box = Box("Box", {0, 0});

    Cut({0, -3}, {0, 3});
    // A destruction takes effect only in a frame, so without this one the check on the box would
    // prove nothing.
    runtime.Frame(engine::kTestFrame);

    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(box);
    EXPECT_EQ(log.Count("cut enable じゃない"), 1);
    EXPECT_EQ(manager->possibleCount, 5);
}

TEST_F(SliceAllSprites, ClearedEditorSceneCutsWhateverTheBudget) {
    engine::SceneManager::LoadScene("Cleared_Editor");
    // The scene decides here: a disabled manager, which refuses in scene 1, does not stop the cut.
    // The fixture's pointer moves to the manager of the new scene.
    manager = GameObject::Create("Manager")->AddComponent<Cleaver2DDemoManager>();
    manager->isCutEnable = false;
    engine::LogCapture log;
    Box("Box", {0, 0});

    Cut({0, -3}, {0, 3});

    EXPECT_EQ(Pieces().size(), 2u);
    EXPECT_FALSE(log.Contains("cut enable じゃない"));
}

TEST_F(SliceAllSprites, PiecesOfAFloatingObjectFloat) {
    engine::LogCapture log;
    GameObject* box = Box("Balloon", {0, 0}, 2.0f);
    // Gravity is on for this box, so that rising at the end takes lift and is not mere drifting.
    box->GetComponent<engine::Rigidbody2D>()->setGravityScale(1.0f);
    box->AddComponent<Fly>();
    Box("Stone", {4, 0});

    // Crosses the balloon first, so pieces 0 and 1 are its own and 2 and 3 the stone's. The stone,
    // coming second, shows that the floating flag is set anew for each object.
    Cut({-2, 0.5f}, {6, 0.5f});

    ASSERT_EQ(log.Count("currentCanFly = true"), 1);
    ASSERT_EQ(log.Count("currentCanFly = false"), 1);
    const std::vector<GameObject*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_NE(pieces[0]->GetComponent<Fly>(), nullptr);
    EXPECT_NE(pieces[1]->GetComponent<Fly>(), nullptr);
    EXPECT_EQ(pieces[2]->GetComponent<Fly>(), nullptr);
    EXPECT_EQ(pieces[3]->GetComponent<Fly>(), nullptr);
    const float startY = pieces[0]->transform().position().y;
    for (int i = 0; i < 30; ++i) {
        runtime.Frame(engine::kTestFrame);
    }
    // Fly must work with the piece's own mass, not the 2 of the whole balloon: areas of 3 and 1
    // out of 4 give 1.5 and 0.5.
    EXPECT_FLOAT_EQ(pieces[0]->GetComponent<Fly>()->mass,
                    pieces[0]->GetComponent<engine::Rigidbody2D>()->mass());
    EXPECT_GT(pieces[0]->transform().position().y, startY + 0.1f);
}

// spoil takes away one condition for being cut. It is a plain function pointer, so the lambdas
// below cannot capture anything.
struct SkipCase {
    const char* name;
    void (*spoil)(GameObject&);
};

class SliceAllSpritesSkips : public SliceAllSprites, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SliceAllSpritesSkips, ObjectStaysWholeWhileOthersAreCut) {
    engine::Ref<GameObject> spoiled = Box("Spoiled", {0, 0});
    GetParam().spoil(*spoiled);
    Box("Plain", {4, 0});
    // Some cases destroy a component, which takes effect in a frame, so one runs before the cut.
    runtime.Frame(engine::kTestFrame);

    Cut({-2, 0.5f}, {6, 0.5f});
    runtime.Frame(engine::kTestFrame);

    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Pieces()[0]->name(), "Plain1");
    EXPECT_TRUE(spoiled);
    EXPECT_EQ(manager->possibleCount, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, SliceAllSpritesSkips,
    ::testing::Values(
        SkipCase{"CantCut", [](GameObject& o) { o.GetComponent<RodScript>()->CantCut = true; }},
        SkipCase{"NoRodScript", [](GameObject& o) { engine::Destroy(o.GetComponent<RodScript>()); }},
        SkipCase{"Static", [](GameObject& o) { o.setStatic(true); }},
        SkipCase{"NoSprite",
                 [](GameObject& o) { engine::Destroy(o.GetComponent<engine::SpriteRenderer>()); }},
        SkipCase{"Sliver",
                 [](GameObject& o) {
                     // The cut at y = 0.5 would leave a part 2 wide and 0.00001 high above it.
                     o.GetComponent<engine::BoxCollider2D>()->setSize({2, 1.00001f});
                     // Shifts the box so that its top edge lies at 0.000005 + 0.500005 = 0.50001
                     // and its bottom edge stays at -0.5.
                     o.transform().setLocalPosition({0, 0.000005f});
                 }},
        SkipCase{"SliverTooThinToCollide",
                 [](GameObject& o) {
                     // Above the area limit (2 by 0.0002), but thinner than the physics welds points.
                     o.GetComponent<engine::BoxCollider2D>()->setSize({2, 1.0002f});
                     o.transform().setLocalPosition({0, 0.0001f});
                 }},
        SkipCase{"ScaledSliverTooThinToCollide",
                 [](GameObject& o) {
                     // 0.005 high in its own frame, thick enough there, but 0.0025 in the world.
                     o.GetComponent<engine::BoxCollider2D>()->setSize({2, 2.005f});
                     o.transform().setLocalScale({1, 0.5f, 1});
                     // Half the scaled height is 2.005 * 0.5 / 2 = 0.50125, so the top edge lies
                     // at 0.5025.
                     o.transform().setLocalPosition({0, 0.00125f});
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliceAllSprites, ObjectWithoutRigidBodyIsNeverCut) {
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<engine::BoxCollider2D>()->setSize({2, 2});
    wall->AddComponent<engine::SpriteRenderer>();
    wall->AddComponent<RodScript>();

    Cut({0, -3}, {0, 3});

    EXPECT_TRUE(records.empty());
}

TEST_F(SliceAllSprites, OutlineWithAFarPointIsSkippedWithALogLine) {
    engine::LogCapture log;
    // A spike on the top edge reaches up to 200000. The cut itself is an ordinary one near y = 0,
    // so the refusal can only come from the outline.
    engine::Ref<GameObject> far =
        Outline("Far", {0, 0}, {{-1, -1}, {1, -1}, {1, 1}, {0.1f, 1}, {0, 2.0e5f}, {-0.1f, 1}, {-1, 1}});

    Cut({-3, 0}, {3, 0.1f});
    runtime.Frame(engine::kTestFrame);

    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(far);
    EXPECT_TRUE(log.Contains(
        "Cut skipped Far: its outline or the cut in its frame is not finite or lies too far out"));
}

struct SegmentCase {
    const char* name;
    Vector2 from;
    Vector2 to;
};

class SliceAllSpritesSegments : public SliceAllSprites, public ::testing::WithParamInterface<SegmentCase> {};

// Whatever the segment, every object is either whole or replaced by usable pieces.
TEST_P(SliceAllSpritesSegments, NoObjectIsLostOrBroken) {
    engine::Ref<GameObject> box = Box("Box", {0, 0});
    engine::Ref<GameObject> l = Outline("L", {4, 0}, kL);

    Cut(GetParam().from, GetParam().to);
    runtime.Frame(engine::kTestFrame);

    for (const Cleaver2DSliceInfo& record : records) {
        EXPECT_FALSE(record.ChildObjects().empty());
    }
    for (GameObject* piece : Pieces()) {
        EXPECT_GE(OutlineOf(*piece).size(), 3u);
        EXPECT_GE(Cleaver2D::GetArea(OutlineOf(*piece)), 0.0001f);
    }
    // Every object that has gone must have exactly one record, and every record stands for one
    // that has gone. An empty Ref converts to false, so each missing object adds 1.
    EXPECT_EQ(static_cast<size_t>(!box) + static_cast<size_t>(!l), records.size());
}

// Several lines hit awkward spots: ThroughInnerCorner passes (4, 0), the L's notch corner, and
// Grazing sinks through y = 1 at x = 2, above the box but a hair inside the L.
INSTANTIATE_TEST_SUITE_P(Odd, SliceAllSpritesSegments,
                         ::testing::Values(SegmentCase{"ZeroLength", {0, 0}, {0, 0}},
                                           SegmentCase{"ZeroLengthOutside", {9, 9}, {9, 9}},
                                           SegmentCase{"NaNStart", {kNaN, 0}, {6, 0}},
                                           SegmentCase{"NaNEnd", {-2, 0}, {6, kNaN}},
                                           SegmentCase{"Infinite", {-kInf, 0.5f}, {kInf, 0.5f}},
                                           SegmentCase{"Huge", {-1.0e30f, 0.5f}, {1.0e30f, 0.5f}},
                                           SegmentCase{"ThroughCorners", {-2, -2}, {2, 2}},
                                           SegmentCase{"ThroughInnerCorner", {3, -2}, {5, 2}},
                                           SegmentCase{"AlongEdge", {-3, 1}, {7, 1}},
                                           SegmentCase{"AlongNotchEdge", {3.5f, 0}, {6, 0}},
                                           SegmentCase{"AlongBottom", {-3, -1}, {7, -1}},
                                           SegmentCase{"Grazing", {-3, 1.0001f}, {7, 0.9999f}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OutlineCase {
    const char* name;
    std::vector<Vector2> outline;
    // Whether some of the random cuts are expected to cut it.
    bool cuttable;
};

class SliceAllSpritesOutlines : public SliceAllSprites, public ::testing::WithParamInterface<OutlineCase> {};

// Broken outlines from stage data: random cuts across them never crash, hang or leave bad pieces.
TEST_P(SliceAllSpritesOutlines, RandomCutsLeaveOnlyUsablePieces) {
    // A fixed seed repeats the same cuts on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    Outline("Odd", {0, 0}, GetParam().outline);
    size_t cuts = 0;
    // Pieces stay in the scene between releases, so later cuts can go through pieces of earlier
    // ones.
    for (int release = 0; release < 20; ++release) {
        Cut({coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)});
        cuts += records.size();
        for (GameObject* piece : Pieces()) {
            EXPECT_GE(OutlineOf(*piece).size(), 3u);
            EXPECT_GE(Cleaver2D::GetArea(OutlineOf(*piece)), 0.0001f);
        }
        records.clear();
        runtime.Frame(engine::kTestFrame);
    }
    // Looks at the sum over all releases: a usable outline has to be cut at least once, a hopeless
    // one not at all.
    EXPECT_EQ(cuts > 0, GetParam().cuttable);
}

// ZeroArea has its points on one line, and in BowTie the two crossed halves have opposite winding
// and cancel out to a signed area of 0. CrossingLoop crosses its own bottom edge at (0, -1), yet
// some cuts must succeed. In Comb a line above y = 0 can enter and leave three teeth.
INSTANTIATE_TEST_SUITE_P(
    Broken, SliceAllSpritesOutlines,
    ::testing::Values(
        OutlineCase{"RepeatedPoints", {{-1, -1}, {-1, -1}, {1, -1}, {1, 1}, {1, 1}, {-1, 1}}, true},
        OutlineCase{"CollinearRun", {{-1, -1}, {0, -1}, {0.5f, -1}, {1, -1}, {1, 1}, {-1, 1}}, true},
        OutlineCase{"ZeroArea", {{-1, -1}, {0, 0}, {1, 1}}, false},
        OutlineCase{"BowTie", {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}}, false},
        OutlineCase{"CrossingLoop", {{-1, -1}, {2, -1}, {2, 1}, {0, 1}, {0, -2}, {-1, -2}}, true},
        OutlineCase{"ClockwiseL", Reversed(kL), true},
        OutlineCase{"Comb",
                    {{-2, -1},
                     {2, -1},
                     {2, 1},
                     {1, 1},
                     {1, 0},
                     {0.5f, 0},
                     {0.5f, 1},
                     {-0.5f, 1},
                     {-0.5f, 0},
                     {-1, 0},
                     {-1, 1},
                     {-2, 1}},
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
