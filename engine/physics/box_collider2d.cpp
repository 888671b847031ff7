/*
 * Builds a box collider's single rectangle and asks for new fixtures when the size changes.
 */
#include "engine/physics/box_collider2d.hpp"

#include <nlohmann/json.hpp>

namespace engine {

void BoxCollider2D::setSize(Vector2 size) {
    size_ = size;
    ShapeChanged();
}

std::vector<ColliderShape> BoxCollider2D::BuildShapes() const {
    // Corners run counter-clockwise from the lower left: size {2, 1} gives x ±1 and y ±0.5.
    Vector2 h = size_ * 0.5f;
    ColliderShape box;
    box.points = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    return {box};
}

void BoxCollider2D::Describe(nlohmann::json& fields) const {
    Collider2D::Describe(fields);
    fields["size"] = {size_.x, size_.y};
}

}  // namespace engine
