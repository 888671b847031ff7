#pragma once

#include <memory>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/math/color.hpp"

namespace engine {
class Material;
class Rigidbody2D;
}  // namespace engine

namespace game {

class SlicedSprite;

// Fades a loose piece out and removes it; adding it starts the clock. Needs a SlicedSprite on
// the same object, and adds one if there is none.
class FadeAndDestroy : public engine::Behaviour {
public:
    // Seconds before the fade begins, and seconds it lasts.
    float m_FadeDelay = 1.0f;
    float m_FadeTime = 1.0f;
    // When set, the clock only runs while the piece moves slower than m_StationaryVelocity
    // (world units per second).
    bool m_WaitUntilStationary = false;
    float m_StationaryVelocity = 0.2f;

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<SlicedSprite> m_SlicedSprite;
    engine::Ref<engine::Rigidbody2D> m_RigidBody;
    // The renderer's own copy, so the fade never reaches other pieces sharing the material.
    std::shared_ptr<engine::Material> m_Material;
    engine::Color m_InitialColor;
    float m_Timer = 0.0f;
};

}  // namespace game
