#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "game/editor/stage_layout.hpp"

namespace engine {
class Collider2D;
}

namespace game {

// What a placed object was made from and what the player set on it, so the stage can be
// written back as a layout.
class ObjInfo : public engine::Behaviour {
public:
    // The template the object was made from.
    int ShapeIndex = 0;
    // Becomes the body's mass at play.
    int Weight = 1;
    // 1 the front layer, 2 the back layer.
    int LayerIndex = 1;
    // A collider used only while editing.
    engine::Ref<engine::Collider2D> forEdit;

    // The object's record: its world pose, draw order, motor speed, weight, layer and local scale.
    ObjRecord GetObjInfoByDoubleArray() const;
    void DeleteForEditCollider();

    void Describe(nlohmann::json& fields) const override;
};

}  // namespace game
