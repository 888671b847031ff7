/*
 * A rectangle collider centred on its offset; the size is in local units, before the transform's
 * scale is applied.
 */
#pragma once

#include "engine/physics/collider2d.hpp"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void setSize(Vector2 size);

    void Describe(nlohmann::json& fields) const override;

protected:
    std::vector<ColliderShape> BuildShapes() const override;

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
