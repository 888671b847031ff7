#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

// A one-off spray of small square particles (sparkles, a pop): each leaves the object's
// position in a random direction at a random speed, falls under gravity, fades from the start
// colour to the end colour and dies at the end of its lifetime. Particles live in world space,
// so they do not follow the object once emitted. The random sequence comes from the seed
// alone, so a run is repeatable.
class ParticleBurst : public Renderer {
public:
    struct Settings {
        int count = 20;         // particles per Play
        float minSpeed = 1.0f;  // world units per second
        float maxSpeed = 3.0f;
        float direction = 90.0f;  // degrees counter-clockwise from +x, the middle of the spread
        float spread = 360.0f;    // degrees
        float lifetime = 1.0f;    // seconds of game time
        float size = 0.2f;        // side of the square, world units
        Color startColor = Color::white();
        Color endColor = Color::white().WithAlpha(0.0f);
        Vector2 gravity{0.0f, -9.81f};
        bool playOnAwake = true;
    };
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0.0f;
        float lifetime = 0.0f;
        Color color;
    };

    explicit ParticleBurst(uint32_t seed = 1) : random_(seed) {}

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    // Restarts the random sequence.
    void setSeed(uint32_t seed) { random_.seed(seed); }

    void Play() { Emit(settings_.count); }
    void Emit(int count);
    void Clear() { particles_.clear(); }
    const std::vector<Particle>& particles() const { return particles_; }
    int aliveCount() const { return static_cast<int>(particles_.size()); }

    void OnEnable() override;
    void Update() override;
    void Render(RenderContext& context) override;
    Rect bounds() const override;
    void Describe(nlohmann::json& fields) const override;

private:
    // 0..1 from the generator's raw output, the same on every standard library.
    float Uniform();

    Settings settings_;
    std::mt19937 random_;
    std::vector<Particle> particles_;
};

}  // namespace engine
