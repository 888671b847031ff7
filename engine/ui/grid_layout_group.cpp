/*
 * Lays the active children out in equal cells. SetLayout gathers them, settles columns and rows
 * from the constraint, turns each child's index into a column and row, mirrors these for the start
 * corner and writes the result to the child's RectTransform. It overwrites the child's anchors,
 * size and position on each run but keeps its pivot.
 */
#include "engine/ui/grid_layout_group.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {

// n cells need n - 1 gaps, so one spacing is added to the free length to make it a whole number of
// steps. With length 340, padding 5, cell 100 and spacing 10: 345 / 110 gives 3. At least one cell
// is returned, however narrow the rectangle, so the result can be divided by.
int CellsThatFit(float length, float paddingSum, float cell, float spacing) {
    float step = cell + spacing;
    if (step <= 0.0f) return 1;
    // The small allowance keeps an exact fit from losing a cell to rounding.
    return std::max(1, static_cast<int>(std::floor((length - paddingSum + spacing + 0.001f) / step)));
}

// Rounds up: 5 children in lines of 2 take 3 lines. b must be at least 1, which setConstraintCount
// and CellsThatFit both ensure.
int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

}  // namespace

void GridLayoutGroup::SetLayout() {
    std::vector<RectTransform*> children;
    for (Transform* child : transform().children()) {
        // An inactive child takes no cell; the ones after it move up.
        if (!child->gameObject().activeSelf()) continue;
        children.push_back(&RectTransform::Of(child->gameObject()));
    }
    if (children.empty()) return;
    const int count = static_cast<int>(children.size());
    Vector2 size = RectTransform::Of(gameObject()).rect().size();

    int columns = 1;
    int rows = 1;
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            columns = constraintCount_;
            rows = CeilDiv(count, columns);
            break;
        case Constraint::FixedRowCount:
            rows = constraintCount_;
            columns = CeilDiv(count, rows);
            break;
        case Constraint::Flexible:
            if (startAxis_ == Axis::Horizontal) {
                columns = CellsThatFit(size.x, padding_.left + padding_.right, cellSize_.x, spacing_.x);
                rows = CeilDiv(count, columns);
            } else {
                rows = CellsThatFit(size.y, padding_.top + padding_.bottom, cellSize_.y, spacing_.y);
                columns = CeilDiv(count, rows);
            }
            break;
    }
    const bool horizontalFirst = startAxis_ == Axis::Horizontal;
    // The start axis decides how lines fill even when the constraint fixes the other direction.
    // Two fixed columns with five children give three rows; filled vertically, that is three down,
    // then two.
    const int perLine = horizontalFirst ? columns : rows;
    // Only the cells in use count when mirroring, so a short grid stays against its corner.
    const int usedColumns = horizontalFirst ? std::min(columns, count) : CeilDiv(count, perLine);
    const int usedRows = horizontalFirst ? CeilDiv(count, perLine) : std::min(rows, count);
    const bool fromRight = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
    const bool fromBottom = startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight;

    for (int i = 0; i < count; ++i) {
        int column = horizontalFirst ? i % perLine : i / perLine;
        int row = horizontalFirst ? i / perLine : i % perLine;
        // With two columns in use, column 0 becomes 1 and column 1 becomes 0.
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        float left = padding_.left + (cellSize_.x + spacing_.x) * static_cast<float>(column);
        float top = padding_.top + (cellSize_.y + spacing_.y) * static_cast<float>(row);

        RectTransform& child = *children[static_cast<size_t>(i)];
        Vector2 pivot = child.pivot();
        // Both anchors sit in the parent's upper-left corner, so the size delta is the child's
        // whole size and the position runs from that corner to the pivot, with y pointing up. A
        // 100 x 50 cell at left 5, top 8 with a centred pivot goes to (55, -33).
        child.setAnchorMin({0.0f, 1.0f});
        child.setAnchorMax({0.0f, 1.0f});
        child.setSizeDelta(cellSize_);
        child.setAnchoredPosition({left + cellSize_.x * pivot.x, -top - cellSize_.y * (1.0f - pivot.y)});
    }
}

void GridLayoutGroup::Describe(nlohmann::json& fields) const {
    fields["cellSize"] = {cellSize_.x, cellSize_.y};
    fields["spacing"] = {spacing_.x, spacing_.y};
    fields["constraintCount"] = constraintCount_;
}

}  // namespace engine
