/*
 * Checks the cell positions a grid gives five children under different constraints, start corners
 * and axes. Each GridCase supplies the settings and the expected corners; the single test body
 * builds the grid, calls SetLayout directly instead of running a frame, and compares every child's
 * upper-left corner and size with the case.
 */
#include "engine/ui/grid_layout_group.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

struct GridCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters and digits.
    const char* name;
    GridLayoutGroup::Constraint constraint;
    // Has no effect on a Flexible grid, which works out its count from the rectangle.
    int constraintCount;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    // Upper-left corners of the five children's cells, from the grid's upper-left corner
    // (x right, y down).
    std::vector<Vector2> cells;
};

using Constraint = GridLayoutGroup::Constraint;
using Corner = GridLayoutGroup::Corner;
using Axis = GridLayoutGroup::Axis;

// WithRuntime wraps the parameterised base, so GetParam stays available in the test body.
class GridLayoutPositions : public WithRuntime<::testing::TestWithParam<GridCase>> {};

// Five 100 x 50 cells with 10 x 20 spacing and a 5-unit left and 8-unit top padding, in a
// 340 x 400 rectangle: three columns fit.
TEST_P(GridLayoutPositions, PlacesEachChildInItsCell) {
    const GridCase& c = GetParam();
    GameObject* root = GameObject::Create("Grid");
    RectTransform& rect = RectTransform::Of(*root);
    // With pivot and position at zero, the grid's lower-left corner is the world origin and its
    // upper edge lies at y = 400.
    rect.setPivot({0, 0});
    rect.setSizeDelta({340, 400});
    rect.setAnchoredPosition({0, 0});
    auto* grid = root->AddComponent<GridLayoutGroup>();
    grid->setCellSize({100, 50});
    grid->setSpacing({10, 20});
    // In the order left, right, top, bottom: 5 on the left and 8 at the top.
    grid->setPadding({5, 0, 8, 0});
    grid->setConstraint(c.constraint);
    grid->setConstraintCount(c.constraintCount);
    grid->setStartCorner(c.corner);
    grid->setStartAxis(c.axis);
    std::vector<RectTransform*> children;
    for (int i = 0; i < 5; ++i) {
        children.push_back(&RectTransform::Of(*GameObject::Create("Cell", &root->transform())));
    }
    // A sixth, inactive child, which SetLayout has to pass over.
    GameObject::Create("Hidden", &root->transform())->SetActive(false);
    grid->SetLayout();
    for (size_t i = 0; i < children.size(); ++i) {
        // SetLayout only sets anchors, size and position; the layout is applied to each child
        // before its corners are read.
        children[i]->ApplyLayout();
        // Corners run from the lower left anticlockwise, so index 3 is the upper left.
        Vector3 upperLeft = children[i]->GetWorldCorners()[3];
        EXPECT_NEAR(upperLeft.x, c.cells[i].x, 1e-3f) << "child " << i;
        // World y points up and the expected y down from the top edge: the first child's corner at
        // 392 becomes 8.
        EXPECT_NEAR(400 - upperLeft.y, c.cells[i].y, 1e-3f) << "child " << i;
        EXPECT_EQ(children[i]->rect().size(), (Vector2{100, 50}));
    }
}

// Columns lie 110 units apart (100 + 10) and rows 70 (50 + 20), starting at (5, 8). In the
// flexible case the fourth child wraps to column 0, row 1, which is (5, 78). The single fixed row
// runs on to x = 445, past the 340-unit rectangle, because a fixed count ignores the available
// width. Filled downwards in two rows, the third child opens column 1 at (115, 8). From the upper
// right, mirroring covers just the two columns in use, so the first child sits at 115 and not
// against the right edge.
INSTANTIATE_TEST_SUITE_P(Grid, GridLayoutPositions,
                         ::testing::Values(GridCase{"FlexibleFillsRowsAsWideAsFit",
                                                    Constraint::Flexible,
                                                    1,
                                                    Corner::UpperLeft,
                                                    Axis::Horizontal,
                                                    {{5, 8}, {115, 8}, {225, 8}, {5, 78}, {115, 78}}},
                                           GridCase{"TwoFixedColumns",
                                                    Constraint::FixedColumnCount,
                                                    2,
                                                    Corner::UpperLeft,
                                                    Axis::Horizontal,
                                                    {{5, 8}, {115, 8}, {5, 78}, {115, 78}, {5, 148}}},
                                           GridCase{"OneFixedRowRunsSideways",
                                                    Constraint::FixedRowCount,
                                                    1,
                                                    Corner::UpperLeft,
                                                    Axis::Horizontal,
                                                    {{5, 8}, {115, 8}, {225, 8}, {335, 8}, {445, 8}}},
                                           GridCase{"FilledDownColumnsFirst",
                                                    Constraint::FixedRowCount,
                                                    2,
                                                    Corner::UpperLeft,
                                                    Axis::Vertical,
                                                    {{5, 8}, {5, 78}, {115, 8}, {115, 78}, {225, 8}}},
                                           GridCase{"StartingUpperRight",
                                                    Constraint::FixedColumnCount,
                                                    2,
                                                    Corner::UpperRight,
                                                    Axis::Horizontal,
                                                    {{115, 8}, {5, 8}, {115, 78}, {5, 78}, {115, 148}}}),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
