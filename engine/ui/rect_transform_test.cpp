/*
 * Checks where rectangles land for given anchors, pivots and sizes, and that the anchored position
 * and the Transform's local position stay in step. The cases share a parent whose lower-left
 * corner is the world origin, so while it is neither scaled nor turned, expected world corners
 * read directly as positions inside it. A table covers single placements; the separate tests cover
 * nesting, parent resizing, outside moves, edge offsets and a transformed parent. Where a parent
 * changes after its child was placed, the test calls ApplyLayout itself.
 */
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

// Only x and y are compared; the world corners and Transform positions passed in lose their z
// here.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A 200 x 100 parent with its pivot at its lower-left corner, at the world origin.
class RectTransformTest : public RuntimeTest {
protected:
    void SetUp() override {
        parent = &RectTransform::Of(*GameObject::Create("Parent"));
        // With the pivot in the corner, the parent's own rectangle runs from (0, 0) to (200, 100),
        // and a child at local (0, 0) starts on that corner.
        parent->setPivot({0, 0});
        parent->setSizeDelta({200, 100});
        parent->setAnchoredPosition({0, 0});
    }
    RectTransform& Child(RectTransform& of) {
        return RectTransform::Of(*GameObject::Create("Child", &of.transform()));
    }

    RectTransform* parent = nullptr;
};

// One row of the placement table: the five settings to apply, then the two results expected with
// the fixture's 200 x 100 parent.
struct Placement {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;          // in the child's own space
    Vector2 lowerLeft;  // world
};

class RectTransformPlacement : public RectTransformTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(RectTransformPlacement, PlacesTheRectangleFromAnchorsPivotAndSize) {
    const Placement& c = GetParam();
    RectTransform& child = Child(*parent);
    child.setAnchorMin(c.anchorMin);
    child.setAnchorMax(c.anchorMax);
    child.setPivot(c.pivot);
    child.setSizeDelta(c.sizeDelta);
    child.setAnchoredPosition(c.anchoredPosition);
    ExpectRect(child.rect(), c.rect);
    // Corner 0 is the lower-left one. It checks the written local position as well as the size,
    // which rect() alone would not reveal.
    ExpectNear(child.GetWorldCorners()[0], c.lowerLeft);
}

// Pinned to the top right, the reference is (200, 100), so the pivot sits at (195, 95) and a 40 x
// 20 box hanging from its upper-right corner starts at (155, 75). Stretched across the top, the
// width is 200 + 0 and the height 0 + 30, so the box starts at y = 100 - 30 = 70. The names become
// test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rect, RectTransformPlacement,
    ::testing::Values(
        Placement{"CentredOnTheParentsCentre",
                  {.5f, .5f},
                  {.5f, .5f},
                  {.5f, .5f},
                  {40, 20},
                  {0, 0},
                  {-20, -10, 40, 20},
                  {80, 40}},
        Placement{"OffsetFromTheCentre",
                  {.5f, .5f},
                  {.5f, .5f},
                  {.5f, .5f},
                  {40, 20},
                  {10, -5},
                  {-20, -10, 40, 20},
                  {90, 35}},
        Placement{
            "PinnedToTheTopRight", {1, 1}, {1, 1}, {1, 1}, {40, 20}, {-5, -5}, {-40, -20, 40, 20}, {155, 75}},
        Placement{"PinnedToTheBottomLeftByItsCorner",
                  {0, 0},
                  {0, 0},
                  {0, 0},
                  {40, 20},
                  {5, 5},
                  {0, 0, 40, 20},
                  {5, 5}},
        Placement{"StretchedOverTheParent",
                  {0, 0},
                  {1, 1},
                  {.5f, .5f},
                  {0, 0},
                  {0, 0},
                  {-100, -50, 200, 100},
                  {0, 0}},
        Placement{"StretchedWithAMargin",
                  {0, 0},
                  {1, 1},
                  {.5f, .5f},
                  {-20, -10},
                  {0, 0},
                  {-90, -45, 180, 90},
                  {10, 5}},
        Placement{"StretchedAcrossTheTop",
                  {0, 1},
                  {1, 1},
                  {.5f, 1},
                  {0, 30},
                  {0, 0},
                  {-100, -30, 200, 30},
                  {0, 70}}),
    [](const ::testing::TestParamInfo<Placement>& info) { return info.param.name; });

// The middle rectangle is 160 x 80 from (20, 10), and the inner one loses the same margin again:
// 120 x 60 from (40, 20) to (160, 80).
TEST_F(RectTransformTest, NestedStretchedRectanglesShrinkByEachMargin) {
    RectTransform& middle = Child(*parent);
    middle.setAnchorMin({0, 0});
    middle.setAnchorMax({1, 1});
    middle.setSizeDelta({-40, -20});
    middle.setAnchoredPosition({0, 0});
    RectTransform& inner = Child(middle);
    inner.setAnchorMin({0, 0});
    inner.setAnchorMax({1, 1});
    inner.setSizeDelta({-40, -20});
    inner.setAnchoredPosition({0, 0});
    // Parents go first, because a child's reference point is measured in its parent's rectangle.
    middle.ApplyLayout();
    inner.ApplyLayout();
    ExpectRect(inner.rect(), {-60, -30, 120, 60});
    ExpectNear(inner.GetWorldCorners()[0], {40, 20});
    ExpectNear(inner.GetWorldCorners()[2], {160, 80});
}

TEST_F(RectTransformTest, APinnedChildFollowsItsCornerWhenTheParentGrows) {
    RectTransform& child = Child(*parent);
    child.setAnchorMin({1, 1});
    child.setAnchorMax({1, 1});
    child.setAnchoredPosition({-10, -10});
    parent->setSizeDelta({400, 300});
    // Resizing the parent leaves the child's Transform where it was; this call moves it to the new
    // corner, (400, 300) less 10 on each axis.
    child.ApplyLayout();
    ExpectNear(child.transform().position(), {390, 290});
    ExpectNear(child.anchoredPosition(), {-10, -10});
}

TEST_F(RectTransformTest, ANewElementKeepsItsLocalPosition) {
    RectTransform& child = Child(*parent);
    // At the parent's pivot (its lower-left corner), half the parent's size from the anchors.
    ExpectNear(child.anchoredPosition(), {-100, -50});
    ExpectNear(child.transform().localPosition(), {0, 0});
}

TEST_F(RectTransformTest, ALocalPositionWrittenByOthersBecomesTheAnchoredPosition) {
    RectTransform& child = Child(*parent);
    child.setAnchorMin({0, 0});
    child.setAnchorMax({0, 0});
    child.setAnchoredPosition({10, 10});
    // Both anchors are at the parent's origin, so local and anchored positions are the same
    // numbers here.
    child.transform().setLocalPosition({50, 60, 0});
    ExpectNear(child.anchoredPosition(), {50, 60});
    // A layout pass must keep the outside move, not restore the earlier (10, 10).
    child.ApplyLayout();
    ExpectNear(child.transform().localPosition(), {50, 60});
}

TEST_F(RectTransformTest, OffsetsMoveOneEdgeAndKeepTheOther) {
    RectTransform& child = Child(*parent);
    child.StretchToParent();
    // The first call leaves sizeDelta (-10, -20) and anchored position (5, 10). The second changes
    // them to (-40, -25) and (-10, 7.5), a 160 x 75 box from (10, 20) to (170, 95).
    child.setOffsetMin({10, 20});
    child.setOffsetMax({-30, -5});
    ExpectNear(child.GetWorldCorners()[0], {10, 20});
    ExpectNear(child.GetWorldCorners()[2], {170, 95});
}

TEST_F(RectTransformTest, CornersFollowTheParentsScaleAndRotation) {
    parent->transform().setLocalScale({2, 2, 1});
    parent->transform().setLocalRotation(90);
    RectTransform& child = Child(*parent);
    child.setAnchorMin({0, 0});
    child.setAnchorMax({0, 0});
    child.setPivot({0, 0});
    child.setSizeDelta({10, 5});
    child.setAnchoredPosition({0, 0});
    // The child's x axis points up the world's y after the turn, at twice the length.
    ExpectNear(child.GetWorldCorners()[1], {0, 20});
    // The upper-left corner (0, 5) doubles to (0, 10) and a quarter turn takes it to (-10, 0).
    ExpectNear(child.GetWorldCorners()[3], {-10, 0});
}

}  // namespace
}  // namespace engine
