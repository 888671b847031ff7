/*
 * Emits particles into a list, ages and moves them once per update, and draws each as a square.
 * Emit appends to what is already alive, Update removes the dead after moving them, and Render and
 * bounds read the list as they find it.
 */
#include "engine/particles/particle_burst.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/render_context.hpp"

namespace engine {

void ParticleBurst::Emit(int count) {
    const Vector2 origin = transform().position();
    const Settings& s = settings_;
    for (int i = 0; i < count; ++i) {
        // Two draws per particle, angle then speed; changing their number or order changes the
        // later particles of the same seed. With direction 90 and spread 60, the angle runs from
        // 60 up to 120.
        const float angle = (s.direction + (Uniform() - 0.5f) * s.spread) * Mathf::Deg2Rad;
        const float speed = s.minSpeed + (s.maxSpeed - s.minSpeed) * Uniform();
        particles_.push_back(
            {origin, Vector2{std::cos(angle), std::sin(angle)} * speed, 0.0f, s.lifetime, s.startColor});
    }
}

void ParticleBurst::OnEnable() {
    if (settings_.playOnAwake) Play();
}

void ParticleBurst::Update() {
    const float dt = Time::deltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity first, then position, so a frame's move already includes that frame's gravity.
        p.velocity += settings_.gravity * dt;
        p.position += p.velocity * dt;
        p.color = Color::Lerp(settings_.startColor, settings_.endColor, Mathf::Clamp01(p.age / p.lifetime));
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleBurst::Render(RenderContext& context) {
    const float half = settings_.size * context.pixelsPerUnit() * 0.5f;
    const Color tint = EffectiveColor();
    for (const Particle& p : particles_) {
        const Vector2 c = context.WorldToScreen(p.position);
        context.FillQuad({c.x - half, c.y - half}, {c.x + half, c.y - half}, {c.x + half, c.y + half},
                         {c.x - half, c.y + half}, Multiply(p.color, tint));
    }
}

Rect ParticleBurst::bounds() const {
    // Without this, front() would read from an empty list.
    if (particles_.empty()) return {};
    Vector2 lo = particles_.front().position;
    Vector2 hi = lo;
    for (const Particle& p : particles_) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
    }
    const float half = settings_.size * 0.5f;
    return Rect::MinMax(lo.x - half, lo.y - half, hi.x + half, hi.y + half);
}

void ParticleBurst::Describe(nlohmann::json& fields) const {
    Renderer::Describe(fields);
    fields["alive"] = aliveCount();
}

float ParticleBurst::Uniform() {
    // The top 24 bits fit a float exactly, and dividing by 2^24 keeps the result below 1.
    return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace engine
