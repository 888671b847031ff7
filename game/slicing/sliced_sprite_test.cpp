/*
 * Checks that cut pieces show the right part of the first parent's picture and stand where the
 * parent stood. The helpers make a sprite object under a turned holder and cut pieces from it, or
 * from other pieces, by calling the initialisers with hand-written outlines, so no slicer run is
 * needed. Most tests then read the mesh, mapping and renderer back and compare them with worked
 * values. The last one draws the pieces into memory and looks at the pixels, which ties mapping,
 * triangles and placement together.
 */
#include "game/slicing/sliced_sprite.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/memory_render_target.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sorting_layer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "game/slicing/cleaver2d.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using Points = std::vector<Vector2>;

// Stands for a corner that went wrong in an earlier computation; it compares unequal to
// everything, itself included.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Texels in four colours by quadrant of the picture (v up): red lower left, green lower right,
// blue upper left, white upper right.
constexpr engine::Color32 kLowerLeft{255, 0, 0, 255};
constexpr engine::Color32 kLowerRight{0, 255, 0, 255};
constexpr engine::Color32 kUpperLeft{0, 0, 255, 255};
constexpr engine::Color32 kUpperRight{255, 255, 255, 255};

// Makes the four-colour picture, so one texel tells which quadrant it came from.
std::shared_ptr<engine::Texture> QuadrantTexture(int width, int height) {
    std::vector<engine::Color32> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Texture rows run from the top.
            const bool upper = y < height / 2;
            // With y counted from the top, the first half of the rows is the upper half of the
            // picture, where v is above 0.5.
            const bool left = x < width / 2;
            pixels.push_back(upper ? (left ? kUpperLeft : kUpperRight) : (left ? kLowerLeft : kLowerRight));
        }
    }
    auto texture = std::make_shared<engine::Texture>(width, height, pixels, "quadrants");
    // Point filtering returns a texel's own colour. Blending would mix the quadrants near their
    // borders.
    texture->setFilterMode(engine::Texture::FilterMode::Point);
    return texture;
}

// Holds the runtime that a test's objects live in. googletest builds a new fixture for each test,
// so no object is carried from one test to the next.
class SlicedSpriteTest : public ::testing::Test {
protected:
    // An object showing a sprite of the whole texture region given, under a holder that is
    // turned, moved and scaled so that placement errors show.
    engine::SpriteRenderer* MakeSpriteObject(Rect region, Vector2 pivot, float pixelsPerUnit,
                                             int textureSize = 200) {
        GameObject* holder = GameObject::Create("Holder");
        holder->transform().setPosition({3, 4, 0});
        holder->transform().setRotation(30);
        // The object itself keeps its default pose below the holder. Tests that need another pose
        // set it afterwards.
        GameObject* object = GameObject::Create("Block", &holder->transform());
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->setSprite(
            engine::Sprite::Create(QuadrantTexture(textureSize, textureSize), region, pivot, pixelsPerUnit));
        return renderer;
    }

    // The piece adds its own mesh parts, body and collider when it wakes, which is why the helpers
    // below can fetch them without adding any.
    static SlicedSprite* NewPiece() { return GameObject::Create("Piece")->AddComponent<SlicedSprite>(); }

    // As the slice driver makes a piece: the collider gets the outline first.
    static engine::PolygonCollider2D* ColliderWith(SlicedSprite& piece, const Points& outline) {
        auto* collider = piece.gameObject().GetComponent<engine::PolygonCollider2D>();
        collider->setPoints(outline);
        return collider;
    }

    // Makes a first cut: the mapping is computed from the renderer's sprite and the piece counts
    // no earlier cuts.
    static SlicedSprite* CutFromSprite(engine::SpriteRenderer& renderer, const Points& outline,
                                       bool isConcave = false) {
        SlicedSprite* piece = NewPiece();
        piece->InitFromRendererSprite(renderer, ColliderWith(*piece, outline), outline, isConcave);
        return piece;
    }

    // Makes a later cut: the mapping and texture come from the parent piece, and the outline is in
    // the same local frame as the parent's.
    static SlicedSprite* CutFromPiece(const SlicedSprite& parent, const Points& outline,
                                      bool isConcave = false) {
        SlicedSprite* piece = NewPiece();
        piece->InitFromSlicedSprite(parent, ColliderWith(*piece, outline), outline, isConcave);
        return piece;
    }

    // The reference points into the mesh held by the piece's filter, so it must not be used once
    // that mesh has been replaced.
    static const engine::Mesh& MeshOf(const SlicedSprite& piece) {
        return *piece.gameObject().GetComponent<engine::MeshFilter>()->mesh();
    }

    engine::Runtime runtime;
};

// Turns the log's stderr output off for a scope. The destructor turns it on again even when a
// failed ASSERT leaves the test early.
struct QuietLog {
    QuietLog() { engine::Log::SetStderrEnabled(false); }
    ~QuietLog() { engine::Log::SetStderrEnabled(true); }
};

// For values that went through divisions and may be off in the last digits. Values that are merely
// copied are compared exactly elsewhere.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << actual << " vs " << expected;
}

TEST_F(SlicedSpriteTest, AddingItBringsWhatAPieceNeedsAndStartsUnmapped) {
    SlicedSprite* piece = NewPiece();
    GameObject& object = piece->gameObject();
    EXPECT_NE(object.GetComponent<engine::MeshFilter>(), nullptr);
    EXPECT_EQ(piece->MeshRenderer(), object.GetComponent<engine::MeshRenderer>());
    EXPECT_NE(piece->MeshRenderer(), nullptr);
    EXPECT_NE(object.GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_NE(object.GetComponent<engine::PolygonCollider2D>(), nullptr);
    // Nothing has been cut yet, so the piece names its own object as its parent.
    EXPECT_EQ(piece->ParentInstanceID(), object.GetInstanceID());
    EXPECT_EQ(piece->MinCoords(), Vector2(0, 0));
    EXPECT_EQ(piece->MaxCoords(), Vector2(1, 1));
    EXPECT_EQ(piece->CutsSinceParentObject(), 0);
}

// The picture's region, the pivot and the object's pose decide where an outline point lands in
// the texture.
TEST_F(SlicedSpriteTest, OutlinePointsMapOntoTheFirstParentsPicture) {
    // Each case gives the sprite's region, pivot and pose, the outline in local units, and the
    // mapping and texture coordinates expected from them.
    struct Case {
        const char* name;
        Rect region;
        Vector2 pivot;
        float pixelsPerUnit;
        int textureSize;
        float rotation;
        engine::Vector3 scale;
        Points outline;
        Vector2 minCoords;
        Vector2 maxCoords;
        Vector2 uvOffset;
        Points uv;
    };
    const Points leftHalf = {{-1, -1}, {0, -1}, {0, 1}, {-1, 1}};
    // With the pivot at the lower-left corner the picture of 2 by 2 units spans 0 to 2, so this
    // outline covers all of it.
    const Points fromCorner = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    // The last case, worked through: 200 by 100 texels at 50 per unit make 4 by 2 units, and the
    // pivot puts the bounds at x from -1 to 3 and y from -1.5 to 0.5. The offsets are 1/4 - 0.5 =
    // -0.25 and 1.5/2 - 0.5 = 0.25. Point (-1, -0.5) then has u = -0.25 - 0.25 + 0.5 = 0 and v =
    // -0.25 + 0.25 + 0.5 = 0.5, which is 0.25 in a region half the texture high.
    const Case cases[] = {
        {"2 x 2, centred, whole texture, left half",
         {0, 0, 200, 200},
         {0.5f, 0.5f},
         100,
         200,
         0,
         {1, 1, 1},
         leftHalf,
         {0, 0},
         {1, 1},
         {0, 0},
         {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}}},
        {"packed at (64, 0)-(192, 128) of 256",
         {64, 0, 128, 128},
         {0.5f, 0.5f},
         64,
         256,
         0,
         {1, 1, 1},
         leftHalf,
         {0.25f, 0},
         {0.75f, 0.5f},
         {0, 0},
         {{0.25f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0.25f, 0.5f}}},
        {"pivot at the lower-left corner",
         {0, 0, 200, 200},
         {0, 0},
         100,
         200,
         0,
         {1, 1, 1},
         fromCorner,
         {0, 0},
         {1, 1},
         {-0.5f, -0.5f},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"pivot at a corner, mirrored",
         {0, 0, 200, 200},
         {0, 0},
         100,
         200,
         0,
         {-1, -2, 1},
         fromCorner,
         {0, 0},
         {1, 1},
         {-0.5f, -0.5f},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"pivot at a corner, turned a quarter",
         {0, 0, 200, 200},
         {0, 0},
         100,
         200,
         90,
         {1, 1, 1},
         fromCorner,
         {0, 0},
         {1, 1},
         {-0.5f, -0.5f},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"pivot at a corner, upside down",
         {0, 0, 200, 200},
         {0, 0},
         100,
         200,
         180,
         {1, 1, 1},
         fromCorner,
         {0, 0},
         {1, 1},
         {-0.5f, -0.5f},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"off-centre pivot, wide picture",
         {0, 0, 200, 100},
         {0.25f, 0.75f},
         50,
         200,
         45,
         {2, 2, 1},
         {{-1, -0.5f}, {3, -1.5f}, {3, 0.5f}},
         {0, 0},
         {1, 0.5f},
         {-0.25f, 0.25f},
         {{0, 0.25f}, {1, 0}, {1, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SpriteRenderer* renderer =
            MakeSpriteObject(c.region, c.pivot, c.pixelsPerUnit, c.textureSize);
        // The pose is set before the cut. The outline is local, so turning or mirroring the object
        // must leave the expected coordinates as they are: four corner-pivot cases differ in
        // nothing but pose.
        renderer->transform().setLocalRotation(c.rotation);
        renderer->transform().setLocalScale(c.scale);
        SlicedSprite* piece = CutFromSprite(*renderer, c.outline);
        ExpectNear(piece->MinCoords(), c.minCoords);
        ExpectNear(piece->MaxCoords(), c.maxCoords);
        ExpectNear(piece->UVOffset(), c.uvOffset);
        EXPECT_EQ(piece->SpriteBounds(), renderer->sprite()->bounds());
        const engine::Mesh& mesh = MeshOf(*piece);
        // Stops here on a wrong count, because the loop below indexes both lists together.
        ASSERT_EQ(mesh.uv().size(), c.uv.size());
        for (size_t i = 0; i < c.uv.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectNear(mesh.uv()[i], c.uv[i]);
        }
    }
}

TEST_F(SlicedSpriteTest, MeshHasOneVertexPerOutlinePointAndClockwiseTriangles) {
    struct Case {
        const char* name;
        Points outline;
        bool isConcave;
        std::vector<int> triangles;
    };
    // Convex and counter-clockwise, as the fan needs it.
    const Points pentagon = {{-1, -1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0.5f}};
    // The corner at (0, 0) points inwards. A fan is not a valid way to fill such an outline in
    // general, so it goes through the triangulator.
    const Points l = {{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}};
    // For the concave cases the expected list comes from the triangulator itself, so the
    // comparison shows only that its result is used as it is. The checks on count and winding
    // below do not depend on it.
    const Case cases[] = {
        {"convex pentagon: a fan from point 0", pentagon, false, {0, 2, 1, 0, 3, 2, 0, 4, 3}},
        {"convex triangle", {{-1, -1}, {1, -1}, {0, 1}}, false, {0, 2, 1}},
        {"concave L: ear clipping", l, true, Cleaver2D::Triangulate(l)},
        {"convex outline flagged concave", pentagon, true, Cleaver2D::Triangulate(pentagon)},
    };
    engine::SpriteRenderer* renderer = MakeSpriteObject({0, 0, 200, 200}, {0.5f, 0.5f}, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Mesh& mesh = MeshOf(*CutFromSprite(*renderer, c.outline, c.isConcave));
        EXPECT_EQ(mesh.name(), "SlicedSpriteMesh");
        ASSERT_EQ(mesh.vertices().size(), c.outline.size());
        for (size_t i = 0; i < c.outline.size(); ++i) {
            EXPECT_EQ(mesh.vertices()[i], engine::Vector3(c.outline[i].x, c.outline[i].y, 0.0f));
        }
        EXPECT_EQ(mesh.uv().size(), c.outline.size());
        // The renderer's colour was left alone, so the tint is white at each vertex.
        EXPECT_EQ(mesh.colors(), std::vector<engine::Color>(c.outline.size(), engine::Color::white()));
        EXPECT_EQ(mesh.triangles(), c.triangles);
        // A simple polygon of n corners splits into n - 2 triangles: 3 for the pentagon, 4 for the
        // L.
        ASSERT_EQ(mesh.triangles().size(), 3 * (c.outline.size() - 2));
        for (size_t t = 0; t < mesh.triangles().size(); t += 3) {
            const Vector2 a = c.outline[mesh.triangles()[t]];
            const Vector2 b = c.outline[mesh.triangles()[t + 1]];
            const Vector2 d = c.outline[mesh.triangles()[t + 2]];
            // A negative cross product means clockwise. For the pentagon's first triangle (0, 2,
            // 1) the edges are (2, 1) and (1, 0), giving 2 * 0 - 1 * 1 = -1.
            EXPECT_LT(Vector2::Cross(b - a, d - a), 0.0f) << "triangle " << t / 3;
        }
        // The outlines differ in shape, but each of them reaches -1 and 1 in both directions.
        EXPECT_EQ(mesh.bounds(), Rect::MinMax(-1, -1, 1, 1));
    }
}

// The physics frame afterwards shows that the collider copes with the same outline.
TEST_F(SlicedSpriteTest, DegenerateOutlinesGiveNoTriangleWithABadPoint) {
    struct Case {
        const char* name;
        Points outline;
        bool isConcave;
    };
    // Outlines with too few points, no area, crossing edges or a corner that is not a number. The
    // two points take the fan path, whose loop starts at index 2 and so never runs.
    const Case cases[] = {
        {"empty", {}, false},
        {"empty, concave", {}, true},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"collinear, concave", {{0, 0}, {0.5f, 0}, {1, 0}}, true},
        {"bow tie, concave", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, true},
        {"NaN corner, concave", {{0, 0}, {1, 0}, {kNaN, kNaN}, {0, 1}}, true},
    };
    // The collider explains each outline it cannot use; those lines are not this test's business.
    const QuietLog quiet;
    engine::SpriteRenderer* renderer = MakeSpriteObject({0, 0, 200, 200}, {0.5f, 0.5f}, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Mesh& mesh = MeshOf(*CutFromSprite(*renderer, c.outline, c.isConcave));
        // Bad points are kept as vertices, so indices still match the outline. What matters is
        // that no triangle uses one.
        EXPECT_EQ(mesh.vertices().size(), c.outline.size());
        // How many triangles come out is left open. Those that do must point inside the outline
        // and at finite positions and texture coordinates.
        for (int index : mesh.triangles()) {
            ASSERT_GE(index, 0);
            ASSERT_LT(index, static_cast<int>(c.outline.size()));
            EXPECT_TRUE(std::isfinite(c.outline[index].x) && std::isfinite(c.outline[index].y));
            EXPECT_TRUE(std::isfinite(mesh.uv()[index].x) && std::isfinite(mesh.uv()[index].y));
        }
    }
    runtime.Frame(1.0f / 60.0f);
}

TEST_F(SlicedSpriteTest, APieceTakesItsParentsPlaceLookAndIdentity) {
    // The layer list is static and outlives the test's runtime, so the end of the test sets it
    // back to Default alone.
    engine::SortingLayer::Configure({"Default", "Back", "Front"});
    engine::SpriteRenderer* renderer = MakeSpriteObject({0, 0, 200, 200}, {0.5f, 0.5f}, 100);
    GameObject& parent = renderer->gameObject();
    parent.setTag("Cuttable");
    parent.setLayer(9);
    // Position, rotation and an uneven scale all differ from their defaults, so a value that was
    // not copied shows up.
    parent.transform().setLocalPosition({1, -2, 0});
    parent.transform().setLocalRotation(-40);
    parent.transform().setLocalScale({1.5f, 0.5f, 1});
    renderer->setSharedMaterial(std::make_shared<engine::Material>("Wood"));
    renderer->setSortingLayerName("Front");
    renderer->setSortingOrder(7);

    SlicedSprite* first = CutFromSprite(*renderer, {{-1, -1}, {0, -1}, {0, 1}, {-1, 1}});
    // Each generation is cut from the one before, so a value lost on the way would be missing from
    // the third piece too.
    SlicedSprite* second = CutFromPiece(*first, {{-1, -1}, {0, -1}, {0, 0}, {-1, 0}});
    SlicedSprite* third = CutFromPiece(*second, {{-1, -1}, {-0.5f, -1}, {-0.5f, 0}, {-1, 0}});

    struct Expectation {
        const char* name;
        SlicedSprite* piece;
        const GameObject* source;
        int parentInstanceID;
        int cuts;
    };
    // The first piece names the cut game object as its parent; later ones name the SlicedSprite
    // component they were cut from. The cut count starts at 0 and grows by one with each
    // generation.
    const Expectation expectations[] = {
        {"first cut", first, &parent, parent.GetInstanceID(), 0},
        {"piece of the piece", second, &first->gameObject(), first->GetInstanceID(), 1},
        {"third generation", third, &second->gameObject(), second->GetInstanceID(), 2},
    };
    for (const Expectation& e : expectations) {
        SCOPED_TRACE(e.name);
        const engine::Transform& t = e.piece->transform();
        // Pieces do not nest: all three hang under the original object's holder, beside the
        // object. That lets the local pose be compared exactly with no conversion.
        EXPECT_EQ(t.parent(), parent.transform().parent());
        EXPECT_EQ(t.localPosition(), parent.transform().localPosition());
        EXPECT_EQ(t.localRotation(), parent.transform().localRotation());
        EXPECT_EQ(t.localScale(), parent.transform().localScale());
        EXPECT_EQ(e.piece->gameObject().tag(), "Cuttable");
        EXPECT_EQ(e.piece->gameObject().layer(), 9);
        engine::MeshRenderer* pieceRenderer = e.piece->MeshRenderer();
        // Compares pointers: the pieces share the one material and do not get copies.
        EXPECT_EQ(pieceRenderer->sharedMaterial(), renderer->sharedMaterial());
        EXPECT_EQ(pieceRenderer->sortingLayerName(), "Front");
        EXPECT_EQ(pieceRenderer->sortingOrder(), 7);
        // The texture is not in the material but in the property block, which has to be handed
        // from piece to piece.
        engine::MaterialPropertyBlock block;
        pieceRenderer->GetPropertyBlock(block);
        EXPECT_EQ(block.GetTexture("_MainTex"), renderer->sprite()->texture());
        EXPECT_EQ(e.piece->ParentInstanceID(), e.parentInstanceID);
        EXPECT_EQ(e.piece->CutsSinceParentObject(), e.cuts);
        EXPECT_EQ(e.piece->MinCoords(), first->MinCoords());
        EXPECT_EQ(e.piece->MaxCoords(), first->MaxCoords());
        EXPECT_EQ(e.piece->UVOffset(), first->UVOffset());
        EXPECT_EQ(e.piece->SpriteBounds(), first->SpriteBounds());
        EXPECT_FALSE(e.piece->Rotated() || e.piece->HFlipped() || e.piece->VFlipped());
    }
    engine::SortingLayer::Configure({"Default"});
}

// A point shared by a piece and its pieces shows the same texel in each, so the picture
// continues across every cut.
TEST_F(SlicedSpriteTest, PiecesOfPiecesKeepTheFirstParentsMapping) {
    // The 2 by 2 unit picture has its pivot off centre, so its bounds run from -0.5 to 1.5 in x
    // and from -1.5 to 0.5 in y. A mapping taken afresh from a piece's own extent would give other
    // coordinates.
    engine::SpriteRenderer* renderer = MakeSpriteObject({64, 0, 128, 128}, {0.25f, 0.75f}, 64, 256);
    const Points half = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    const Points quarter = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0}, {-0.5f, 0}};
    const Points eighth = {{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0}, {0, 0}};
    SlicedSprite* first = CutFromSprite(*renderer, half);
    SlicedSprite* second = CutFromPiece(*first, quarter);
    SlicedSprite* third = CutFromPiece(*second, eighth);
    // The pairs compared are the same local point: the first two points of quarter match those of
    // half, point 1 of eighth is (0.5, -0.5) as in half, and point 2 is (0.5, 0) as in quarter.
    ExpectNear(MeshOf(*second).uv()[0], MeshOf(*first).uv()[0]);
    ExpectNear(MeshOf(*second).uv()[1], MeshOf(*first).uv()[1]);
    ExpectNear(MeshOf(*third).uv()[1], MeshOf(*first).uv()[1]);
    ExpectNear(MeshOf(*third).uv()[2], MeshOf(*second).uv()[2]);
}

// Pieces hand the whole mapping on, the markers the game never sets included.
TEST_F(SlicedSpriteTest, PiecesHandOnTheMappingTheyWereGiven) {
    engine::SpriteRenderer* renderer = MakeSpriteObject({64, 0, 128, 128}, {0.5f, 0.5f}, 64, 256);
    // Values that no sprite here would yield, so finding them in the third piece proves that they
    // were handed on and not worked out again.
    const SpriteMapping mapping{.minCoords = {0.125f, 0.25f},
                                .maxCoords = {0.5f, 0.75f},
                                .spriteBounds = {-1, -2, 2, 4},
                                .uvOffset = {0.1f, -0.2f},
                                .tint = {0.5f, 0.25f, 1.0f, 0.75f},
                                .rotated = true,
                                .vFlipped = true};
    const Points square = {{-1, -1}, {0, -1}, {0, 0}, {-1, 0}};
    SlicedSprite* first = NewPiece();
    // InitSprite is called directly because InitFromRendererSprite would compute a mapping of its
    // own from the sprite.
    first->InitSprite(renderer->gameObject(), *renderer, square, mapping, renderer->sharedMaterial(), false);
    SlicedSprite* second = CutFromPiece(*first, square);
    SlicedSprite* third = CutFromPiece(*second, square);

    // Compares the mapping as a whole, tint and markers included.
    EXPECT_EQ(third->Mapping(), mapping);
    EXPECT_EQ(MeshOf(*third).colors(), std::vector<engine::Color>(square.size(), mapping.tint));
    EXPECT_TRUE(third->Rotated());
    EXPECT_FALSE(third->HFlipped());
    EXPECT_TRUE(third->VFlipped());
    // (-1, -1) in 2 by 4 bounds, shifted by the offset: u = -1/2 + 0.1 + 0.5, v = -1/4 - 0.2 + 0.5.
    ExpectNear(MeshOf(*third).uv()[0], {0.125f + 0.1f * 0.375f, 0.25f + 0.05f * 0.5f});
}

TEST_F(SlicedSpriteTest, SceneDumpsShowTheMappingAndTheOutline) {
    engine::SpriteRenderer* renderer = MakeSpriteObject({64, 0, 128, 128}, {0.5f, 0.5f}, 64, 256);
    // Three points in counter-clockwise order make a single triangle.
    SlicedSprite* piece = CutFromSprite(*renderer, {{-1, -1}, {0, -1}, {0, 1}});
    nlohmann::json fields;
    piece->Describe(fields);
    // These fractions are exact in binary floating point, so the JSON values can be compared
    // without a tolerance.
    EXPECT_EQ(fields["minCoords"], nlohmann::json({0.25f, 0.0f}));
    EXPECT_EQ(fields["maxCoords"], nlohmann::json({0.75f, 0.5f}));
    EXPECT_EQ(fields["parentInstanceID"], renderer->gameObject().GetInstanceID());
    EXPECT_EQ(fields["cutsSinceParentObject"], 0);
    EXPECT_EQ(fields["outline"], nlohmann::json({{-1.0f, -1.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}}));
    EXPECT_EQ(fields["triangles"], 1);
}

// Draws through the engine's renderer into memory: each piece must show the texels of the part
// of the picture it covers, where its parent showed them.
TEST_F(SlicedSpriteTest, APieceDrawsItsPartOfThePicture) {
    constexpr int kW = 90;
    constexpr int kH = 160;
    // An orthographic size of 4 is half the view's height, so 160 pixels show 8 units, or 20
    // pixels a unit, and 90 pixels show 4.5 units. The picture, 4 units wide, fits with a little
    // to spare.
    engine::Screen::SetSize(kW, kH);
    engine::MemoryRenderTarget target(kW, kH);
    // Without a working target there is nothing to read pixels from, so the test stops here.
    ASSERT_TRUE(target.ok());
    {
        engine::RenderContext& context = target.context();
        GameObject* cameraObject = GameObject::Create("Camera");
        cameraObject->transform().setPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        camera->setOrthographicSize(4);
        context.setCamera(camera);

        // 4 x 4 units centred on the origin, under a holder at (3, 4) turned by 30 degrees: put the
        // parent back so that the picture's centre sits at the world origin, upright.
        engine::SpriteRenderer* renderer = MakeSpriteObject({0, 0, 200, 200}, {0.5f, 0.5f}, 50);
        // World position and rotation are set, not local ones, which cancels the holder's move and
        // turn.
        renderer->transform().setPosition({0, 0, 0});
        renderer->transform().setRotation(0);
        // Pieces take the parent's pose, so this one transform turns a probe's local point into a
        // world point for any of them.
        const engine::Transform& frame = renderer->transform();

        SlicedSprite* right = CutFromSprite(*renderer, {{0, -2}, {2, -2}, {2, 2}, {0, 2}});
        SlicedSprite* upperRight = CutFromPiece(*right, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
        // An L made of a foot across the lower left quadrant and an arm, 1 unit wide, up the left
        // side. Its inner corner is at (-1, 0).
        SlicedSprite* lowerLeftL =
            CutFromSprite(*renderer, {{-2, -2}, {0, -2}, {0, 0}, {-1, 0}, {-1, 2}, {-2, 2}}, true);

        struct Probe {
            const char* name;
            SlicedSprite* piece;
            Vector2 local;
            engine::Color32 expected;
        };
        // Each probe lies well inside its piece and away from the lines x = 0 and y = 0 where the
        // colours change, so rounding to a pixel cannot reach another quadrant. For example (1,
        // -1) is at u = 0.75 and v = 0.25, in the lower right.
        const Probe probes[] = {
            {"right half, lower", right, {1, -1}, kLowerRight},
            {"right half, upper", right, {1, 1}, kUpperRight},
            {"quarter cut from the half", upperRight, {1.5f, 1.5f}, kUpperRight},
            {"concave piece, foot", lowerLeftL, {-0.5f, -1}, kLowerLeft},
            {"concave piece, arm", lowerLeftL, {-1.5f, 1.5f}, kUpperLeft},
        };
        for (const Probe& p : probes) {
            SCOPED_TRACE(p.name);
            // Clearing first keeps a probe from reading what an earlier piece drew.
            target.Clear();
            // The piece's renderer is called by itself, so the parent's sprite, still in the
            // scene, cannot supply the expected colour.
            p.piece->MeshRenderer()->Render(context);
            const engine::Vector3 screen = camera->WorldToScreenPoint(frame.TransformPoint(p.local));
            const engine::Color32 pixel = target.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
            EXPECT_EQ(pixel.r, p.expected.r);
            EXPECT_EQ(pixel.g, p.expected.g);
            EXPECT_EQ(pixel.b, p.expected.b);
        }
        // The notch of the L stays empty.
        target.Clear();
        lowerLeftL->MeshRenderer()->Render(context);
        // The point (-0.5, 1) is right of the arm and above the foot. A fan over the six points
        // could have covered it, so it shows that the concave path was taken.
        const engine::Vector3 notch = camera->WorldToScreenPoint(frame.TransformPoint({-0.5f, 1}));
        EXPECT_FALSE(target.Lit(static_cast<int>(notch.x), static_cast<int>(notch.y)));
    }
    // The screen size is static as well, so tests that run later would otherwise see the small
    // one.
    engine::Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace game
