/*
 * Fades an object by lowering its material's alpha frame by frame, then destroys it. Awake
 * collects the body, material and starting colour, and Update drives everything from one timer
 * that covers both delay and fade.
 */
#include "game/slicing/fade_and_destroy.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/slicing/sliced_sprite.hpp"

namespace game {

void FadeAndDestroy::Awake() {
    engine::GameObject& object = gameObject();
    SlicedSprite* slicedSprite = object.GetComponent<SlicedSprite>();
    if (!slicedSprite) {
        slicedSprite = object.AddComponent<SlicedSprite>();
    }
    m_SlicedSprite = slicedSprite;
    m_RigidBody = object.GetComponent<engine::Rigidbody2D>();
    engine::MeshRenderer* renderer = slicedSprite->MeshRenderer();
    // Called for its effect: it gives the renderer its own material, which the next line then
    // fetches. Without it the fade would write to the shared one.
    renderer->material();
    m_Material = renderer->sharedMaterial();
    m_InitialColor = m_Material->color();
}

void FadeAndDestroy::Update() {
    // Compares squares, which needs no square root. Motion pauses the timer without resetting it,
    // and an object with no body does not wait.
    if (m_WaitUntilStationary && m_RigidBody &&
        m_RigidBody->velocity().sqrMagnitude() >= m_StationaryVelocity * m_StationaryVelocity) {
        return;
    }
    m_Timer += engine::Time::deltaTime();
    // Guards the division. With a fade time of zero the colour stays untouched until the delay has
    // passed.
    if (m_FadeTime > 0.0f) {
        const float faded = std::clamp((m_Timer - m_FadeDelay) / m_FadeTime, 0.0f, 1.0f);
        m_Material->setColor(m_InitialColor.WithAlpha(1.0f - faded));
    }
    if (m_Timer - m_FadeDelay >= m_FadeTime) {
        engine::Destroy(&gameObject());
    }
}

void FadeAndDestroy::Describe(nlohmann::json& fields) const {
    fields["fadeDelay"] = m_FadeDelay;
    fields["fadeTime"] = m_FadeTime;
    fields["waitUntilStationary"] = m_WaitUntilStationary;
    fields["stationaryVelocity"] = m_StationaryVelocity;
    fields["timer"] = m_Timer;
}

}  // namespace game
