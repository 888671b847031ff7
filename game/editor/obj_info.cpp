/*
 * Reads a placed object's current state back into the ten numbers of a layout record. Pose, scale
 * and draw order come from the live object and the motor speed from its components, while shape,
 * weight and layer come from the fields kept here.
 */
#include "game/editor/obj_info.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/play/off_kine_script.hpp"
#include "game/slicing/rod_rotation.hpp"

namespace game {

namespace {

// Rotations are written as the engine reports them in the editor: 0 up to, not including, 360.
float NormalisedDegrees(float degrees) {
    float turned = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here.
    if (turned < 0.0f) turned += 360.0f;
    // A tiny negative remainder such as -0.000001 plus 360 rounds to exactly 360 in a float, which
    // has to become 0.
    return turned >= 360.0f ? 0.0f : turned;
}

// An editor object's motor is the one its OffKineScript names, even when it has one of its own.
float MotorSpeed(const engine::GameObject& object) {
    if (const auto* held = object.GetComponent<OffKineScript>()) return held->RotationSpeed();
    if (const auto* motor = object.GetComponent<RodRotation>()) return motor->speed;
    return 0.0f;
}

}  // namespace

ObjRecord ObjInfo::GetObjInfoByDoubleArray() const {
    const engine::GameObject& object = gameObject();
    const engine::Transform& frame = object.transform();
    const engine::Vector3 position = frame.position();
    const engine::Vector3 scale = frame.localScale();
    const auto* sprite = object.GetComponentInChildren<engine::SpriteRenderer>(true);
    // The order is the record's format: rotation is at index 3 and motor speed at index 5, for
    // example.
    return {static_cast<double>(ShapeIndex),
            static_cast<double>(position.x),
            static_cast<double>(position.y),
            static_cast<double>(NormalisedDegrees(frame.rotation())),
            static_cast<double>(sprite ? sprite->sortingOrder() : 0),
            static_cast<double>(MotorSpeed(object)),
            static_cast<double>(Weight),
            static_cast<double>(LayerIndex),
            static_cast<double>(scale.x),
            static_cast<double>(scale.y)};
}

void ObjInfo::DeleteForEditCollider() {
    // Does nothing when no edit collider was set.
    if (forEdit) engine::Destroy(forEdit.get());
}

void ObjInfo::Describe(nlohmann::json& fields) const {
    fields["ShapeIndex"] = ShapeIndex;
    fields["Weight"] = Weight;
    fields["LayerIndex"] = LayerIndex;
    fields["forEdit"] = static_cast<bool>(forEdit);
}

}  // namespace game
