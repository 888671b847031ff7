/*
 * Builds a circle collider's single circle and asks for new fixtures when the radius changes.
 */
#include "engine/physics/circle_collider2d.hpp"

#include <nlohmann/json.hpp>

namespace engine {

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::vector<ColliderShape> CircleCollider2D::BuildShapes() const {
    ColliderShape circle;
    circle.kind = ColliderShape::Kind::Circle;
    // The radius stays unscaled here; Rebuild applies the scale and offset.
    circle.radius = radius_;
    return {circle};
}

void CircleCollider2D::Describe(nlohmann::json& fields) const {
    Collider2D::Describe(fields);
    fields["radius"] = radius_;
}

}  // namespace engine
