#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// Space kept free inside a layout's rectangle, in UI units.
struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Places the active children of its object in a grid of equal cells, in sibling order, each
// child sized to the cell. The owning canvas applies it on every layout pass.
class GridLayoutGroup : public Behaviour {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint {
        // As many columns (or rows, filling vertically) as fit the rectangle.
        Flexible,
        FixedColumnCount,
        FixedRowCount,
    };

    Vector2 cellSize() const { return cellSize_; }
    void setCellSize(Vector2 size) { cellSize_ = size; }
    Vector2 spacing() const { return spacing_; }
    void setSpacing(Vector2 spacing) { spacing_ = spacing; }
    Padding padding() const { return padding_; }
    void setPadding(Padding padding) { padding_ = padding; }
    // The corner the first child takes.
    Corner startCorner() const { return startCorner_; }
    void setStartCorner(Corner corner) { startCorner_ = corner; }
    // Along which the children follow each other before a new row (or column) begins.
    Axis startAxis() const { return startAxis_; }
    void setStartAxis(Axis axis) { startAxis_ = axis; }
    Constraint constraint() const { return constraint_; }
    void setConstraint(Constraint constraint) { constraint_ = constraint; }
    int constraintCount() const { return constraintCount_; }
    void setConstraintCount(int count) { constraintCount_ = count < 1 ? 1 : count; }

    void SetLayout();

    void Describe(nlohmann::json& fields) const override;

private:
    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_;
    Padding padding_;
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
