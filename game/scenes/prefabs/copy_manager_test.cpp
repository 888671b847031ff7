/*
 * Checks how CopyManager turns stage records into flat copies under a preview area: where a copy
 * lands, its turn, size and picture, which records are left out and what gets logged. The fixture
 * puts the area at (100, 200) with a scale of 2, so a record at x, y is expected at 100 + 2x, 200
 * - 2y unless the test fits the area itself. Tests draw through SetUICopy and then read the area's
 * children, which stand in the order of the drawn records.
 */
#include "game/scenes/prefabs/copy_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/scenes/content_folder.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using nlohmann::json;

class CopyManagerTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        // Broken layouts log on purpose, so stderr is kept quiet; `log` still catches the lines,
        // and TearDown switches stderr back on for the tests that follow.
        engine::Log::SetStderrEnabled(false);
        // The content root must be set before UseObjectArt below makes its templates from the
        // object art.
        engine::Resources::SetContentRoot(ContentFolder());
        runtime.GetOrAddSystem<engine::RenderSystem>(engine::RenderSettings{540, 960, true});
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        GameObject* area = GameObject::Create("copyPanelTra", &canvas->transform());
        engine::RectTransform::Of(*area);
        area->transform().setPosition({100.0f, 200.0f, 0.0f});
        area->transform().setLocalScale({2.0f, 2.0f, 1.0f});
        // The local `area` hides the member of the same name, hence `this`.
        this->area = &area->transform();
        manager = GameObject::Create("CopyManager")->AddComponent<CopyManager>();
        manager->UseObjectArt();
    }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    // The index counts drawn copies, not records: once a record is skipped, the two no longer
    // agree.
    Transform& Copy(int index) { return *area->GetChild(index); }
    // A copy carries its image either on itself or on its first child, so both are tried in that
    // order; a copy with neither breaks the helper. The bare pointer is for comparing with a
    // template's sprite, not for keeping.
    const engine::Sprite* PictureOf(int index) {
        Transform& copy = Copy(index);
        const auto* image = copy.gameObject().GetComponent<engine::Image>();
        if (!image) image = copy.GetChild(0)->gameObject().GetComponent<engine::Image>();
        return image->sprite().get();
    }

    Transform* area = nullptr;
    CopyManager* manager = nullptr;
    engine::LogCapture log;
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(CopyManagerTest, PlacesEachCopyScaledByTheAreaWithYReversedAndTurnedHalfRound) {
    // The place is 100 + 2 * 10 = 120 and 200 - 2 * 5 = 190. The turn is -30 - 180 = -210 and is
    // compared unwrapped, so 150, which looks the same, would fail.
    manager->SetUICopy(json::parse("[[10, 10, 5, 30, 0, 0, 1, 1, 1, 1]]"), *area);

    ASSERT_EQ(area->childCount(), 1);
    ExpectNear(Copy(0).position(), {120.0f, 190.0f, 0.0f});
    // 30 degrees about the axis toward the player is -30 on the engine's z, into the screen.
    EXPECT_FLOAT_EQ(Copy(0).localRotation(), -210.0f);
    EXPECT_EQ(PictureOf(0), manager->Originals_Rod[0].sprite.get());
}

TEST_F(CopyManagerTest, TakesTheRecordsScaleOrTheTemplatesDefaultShrunkTo064) {
    struct Case {
        const char* record;
        Vector3 scale;
    };
    // The ninth and tenth numbers are the scale, used only when both are there: 2.5 and 0.5 give
    // 2.5 * 0.64 = 1.6 and 0.5 * 0.64 = 0.32. With eight or nine numbers the shape's default
    // counts, even if the ninth is 0. For shape 31 that default is 3 by 0.7, which gives 1.92 and
    // 0.448.
    const Case cases[] = {
        {"[31, 0, 0, 0, 0, 0, 1, 1]", {1.92f, 0.448f, 1.0f}},
        {"[31, 0, 0, 0, 0, 0, 1, 1, 0]", {1.92f, 0.448f, 1.0f}},
        {"[31, 0, 0, 0, 0, 0, 1, 1, 1, 1]", {0.64f, 0.64f, 1.0f}},
        {"[-1, 0, 0, 0, 0, 0, 1, 1]", {1.28f, 1.28f, 1.0f}},
        {"[36, 0, 0, 0, 0, 0, 1, 1]", {12.8f, 1.6f, 1.0f}},
        {"[12, 0, 0, 0, 0, 0, 1, 1, 2.5, 0.5]", {1.6f, 0.32f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        manager->SetUICopy(json::array({json::parse(c.record)}), *area);
        ASSERT_EQ(area->childCount(), 1);
        ExpectNear(Copy(0).localScale(), c.scale);
    }
    manager->SetUICopy(json::parse("[[31, 0, 0, 0, 0, 0, 1, 1]]"), *area);
    EXPECT_EQ(PictureOf(0), manager->original_Cubes[1].sprite.get());
}

TEST_F(CopyManagerTest, MapsEveryShapeToItsTemplateAndSkipsShapesWithoutOne) {
    struct Case {
        int shape;
        const PreviewTemplate* original;
    };
    // The second digit picks the rod for 10 to 13 and 20 to 23, and the cube for 30 to 39, while
    // 40 to 43 reuse rod 2 and the round Cant template. The null rows sit at the edges of the
    // gaps, where a wrong range check would show. The pointers lead into the manager's vectors, so
    // those must not be resized during the test.
    const Case cases[] = {
        {-2, &manager->original_Ball},
        {-1, &manager->original_Ball},
        {0, &manager->original_Axis},
        {1, &manager->original_Rotate},
        {2, &manager->original_Tire},
        {3, &manager->original_Walk},
        {10, &manager->Originals_Rod[0]},
        {20, &manager->Originals_Rod[0]},
        {11, &manager->Originals_Rod[1]},
        {21, &manager->Originals_Rod[1]},
        {12, &manager->Originals_Rod[2]},
        {22, &manager->Originals_Rod[2]},
        {40, &manager->Originals_Rod[2]},
        {42, &manager->Originals_Rod[2]},
        {13, &manager->Originals_Rod[3]},
        {23, &manager->Originals_Rod[3]},
        {24, &manager->original_Ball_Cant},
        {41, &manager->original_Ball_Cant},
        {43, &manager->original_Ball_Cant},
        {25, &manager->original_Cube_Cant},
        {30, &manager->original_Cubes[0]},
        {35, &manager->original_Cubes[5]},
        {39, &manager->original_Cubes[9]},
        {4, nullptr},
        {9, nullptr},
        {14, nullptr},
        {19, nullptr},
        {26, nullptr},
        {29, nullptr},
        {44, nullptr},
        {-3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        manager->SetUICopy(json::array({json::array({c.shape, 0, 0, 0, 0, 0, 1, 1})}), *area);
        if (!c.original) {
            // The case before the first null row drew a copy, so a count of 0 also shows that a
            // layout with nothing to draw still clears the area.
            EXPECT_EQ(area->childCount(), 0);
            continue;
        }
        ASSERT_EQ(area->childCount(), 1);
        EXPECT_EQ(PictureOf(0), c.original->sprite.get());
    }
}

TEST_F(CopyManagerTest, ASkippedRecordLeavesTheOthersDrawnInRecordOrder) {
    // Shape 15 has no template. The third record becomes child 1 but keeps its own place: 100 + 2
    // * 3 = 106.
    manager->SetUICopy(json::parse("[[10, 1, 0, 0, 0, 0, 1, 1], [15, 2, 0, 0, 0, 0, 1, 1],"
                                   " [33, 3, 0, 0, 0, 0, 1, 1]]"),
                       *area);

    ASSERT_EQ(area->childCount(), 2);
    EXPECT_EQ(PictureOf(0), manager->Originals_Rod[0].sprite.get());
    EXPECT_FLOAT_EQ(Copy(0).position().x, 102.0f);
    EXPECT_EQ(PictureOf(1), manager->original_Cubes[3].sprite.get());
    EXPECT_FLOAT_EQ(Copy(1).position().x, 106.0f);
}

TEST_F(CopyManagerTest, DrawingAgainReplacesThePictureAndAnEmptyLayoutClearsIt) {
    const json layout = json::parse("[[10, 0, 0, 0, 0, 0, 1, 1], [-1, 3, 4, 0, 0, 0, 1, 1]]");
    manager->SetUICopy(layout, *area);
    // No frame runs between the two draws, so the old copies must leave the area at once; if they
    // waited for the end of the frame, the count would be 4.
    manager->SetUICopy(layout, *area);
    EXPECT_EQ(area->childCount(), 2);
    Frames(1);
    EXPECT_EQ(area->childCount(), 2);
    // This searches beyond the area, so old copies that were detached but never destroyed would be
    // found here.
    EXPECT_EQ(engine::FindObjectsOfType<engine::Image>().size(), 2u);

    manager->SetUICopy(json::array(), *area);
    EXPECT_EQ(area->childCount(), 0);
    manager->SetUICopy(layout, *area);
    // A null layout counts as empty, like the empty array above: it clears the picture and logs
    // nothing.
    manager->SetUICopy(json(), *area);
    EXPECT_EQ(area->childCount(), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(CopyManagerTest, BrokenRecordsAreLeftOutWithOneLogLineAndTheRestDrawn) {
    json layout = json::array();
    layout.push_back(json::parse("[10, 0, 0, 0, 0, 0, 1, 1]"));
    layout.push_back(json::parse("[\"ten\", 0, 0, 0, 0, 0, 1, 1]"));
    layout.push_back(json::parse("[10, 0, 0]"));
    layout.push_back(json::parse("[10, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1]"));
    layout.push_back(json::parse("[99, 0, 0, 0, 0, 0, 1, 1]"));
    // 1e300 is a valid double but too large for a float.
    layout.push_back(json::parse("[10, 0, 0, 0, 0, 0, 1, 1, 1e300, 1]"));
    // A zero scale in a full ten-number record is an error, unlike the lone ninth 0 that falls
    // back to the default.
    layout.push_back(json::parse("[10, 0, 0, 0, 0, 0, 1, 1, 0, 1]"));
    layout.push_back(json::parse("[10, 5e4, 0, 0, 0, 0, 1, 1]"));
    // JSON text has no way to write NaN, so this record is built in code instead of parsed.
    layout.push_back(json::array({10, 0, std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 1, 1}));
    layout.push_back("not a record");
    layout.push_back(json::parse("[33, 0, 0, 0, 0, 0, 1, 1]"));

    manager->SetUICopy(layout, *area);

    ASSERT_EQ(area->childCount(), 2);
    EXPECT_EQ(PictureOf(1), manager->original_Cubes[3].sprite.get());
    ASSERT_EQ(log.lines().size(), 1u);
    // Only the first and last of the 11 records are good. The line names the first bad one,
    // counted from zero.
    EXPECT_NE(log.lines()[0].find("9 of 11 records not drawn (record 1"), std::string::npos)
        << log.lines()[0];

    log.Clear();
    // A layout that is not an array draws nothing, logs one line and still removes the two copies
    // from before.
    manager->SetUICopy(json::parse("{\"StageInfoList\": 1}"), *area);
    EXPECT_EQ(area->childCount(), 0);
    EXPECT_EQ(log.lines().size(), 1u);
}

// In an area fitted to a cell, the picture stands as the stage does: a plank turned 30 degrees
// rises to the right at 30 degrees, above the centre when it lies above the stage's centre.
TEST_F(CopyManagerTest, AFittedAreaShowsTheStageUprightAtItsTrueProportions) {
    // 140 UI units for the 70 units of the stage view give two per unit, so the record's y of 10
    // ends up 20 above the area's centre.
    CopyManager::FitPreviewArea(*area, 140.0f);
    manager->SetUICopy(json::parse("[[10, 0, 10, 30, 0, 0, 1, 1, 1, 1]]"), *area);
    Frames(1);

    auto& rect = engine::RectTransform::Of(Copy(0).gameObject());
    const auto corners = rect.GetWorldCorners();
    const engine::Vector2 lowerLeft{corners[0].x, corners[0].y};
    const engine::Vector2 lowerRight{corners[1].x, corners[1].y};
    const engine::Vector2 along = (lowerRight - lowerLeft);
    const engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    // A plank is six units long; the area shows two UI units per stage unit.
    EXPECT_NEAR(along.magnitude(), 12.0f, 1e-3f);
    // The copy's half turn may make the edge point left and down, so the angle is taken from
    // absolute lengths. The check after it supplies the lost direction: x and y of equal sign mean
    // that the plank rises to the right, whichever end comes first.
    EXPECT_NEAR(std::atan2(std::fabs(along.y), std::fabs(along.x)) * 57.29578f, 30.0f, 1e-3f);
    EXPECT_GT(along.x * along.y, 0.0f);
    EXPECT_NEAR(centre.x, area->position().x, 1e-3f);
    EXPECT_NEAR(centre.y, area->position().y + 20.0f, 1e-3f);
}

}  // namespace
}  // namespace game
