#pragma once

#include "engine/physics/collider2d.hpp"

namespace engine {

// Under an uneven scale the circle takes the larger of the two factors.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    void Describe(nlohmann::json& fields) const override;

protected:
    std::vector<ColliderShape> BuildShapes() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
