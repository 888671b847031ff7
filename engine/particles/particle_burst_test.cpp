/*
 * Tests bursts inside a running runtime: how long particles live, that the seed fixes their paths,
 * the range of angles and speeds, the motion under gravity and the pixels drawn. Make builds an
 * object whose burst fires as soon as the build ends, and Frames then advances game time in steps
 * of a tenth of a second.
 */
#include "engine/particles/particle_burst.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/render_context_native.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

// Tenths of a second, so a lifetime in the tables is a count of frames a reader can follow.
constexpr float kTenth = 0.1f;

class ParticleBurstTest : public RuntimeTest {
protected:
    ParticleBurst* Make(ParticleBurst::Settings settings, uint32_t seed = 7, Vector3 at = {}) {
        GameObject* go = GameObject::Create("BumpParticle");
        go->transform().setPosition(at);
        // The settings are assigned between BeginBuild and EndBuild, because playOnAwake fires on
        // enabling and would otherwise use the defaults.
        runtime.BeginBuild();
        auto* burst = go->AddComponent<ParticleBurst>(seed);
        burst->settings() = settings;
        runtime.EndBuild();
        return burst;
    }
};

TEST_F(ParticleBurstTest, ParticlesLiveForTheirLifetime) {
    ParticleBurst::Settings settings;
    settings.count = 12;
    settings.lifetime = 0.55f;
    ParticleBurst* burst = Make(settings);
    EXPECT_EQ(burst->aliveCount(), 12);
    struct Step {
        int frames;
        int emit;
        int alive;
    };
    // Death comes in the sixth frame, when age 0.6 passes 0.55: after 3 + 2 frames all 12 live,
    // one more kills them and 5 new ones are emitted. Those are 0.4 old after 4 frames and gone
    // after 2 more.
    const Step steps[] = {{3, 0, 12}, {2, 0, 12}, {1, 5, 5}, {4, 0, 5}, {2, 0, 0}, {10, 0, 0}};
    for (const Step& step : steps) {
        Frames(step.frames, kTenth);
        if (step.emit) burst->Emit(step.emit);
        EXPECT_EQ(burst->aliveCount(), step.alive) << "at " << Time::time();
    }
}

TEST_F(ParticleBurstTest, TheSeedAloneDecidesWhereParticlesGo) {
    ParticleBurst::Settings settings;
    settings.count = 30;
    settings.lifetime = 5;
    auto positions = [&](uint32_t seed) {
        ParticleBurst* burst = Make(settings, seed, {2, 3, 0});
        Frames(4, kTenth);
        std::vector<Vector2> at;
        for (const auto& p : burst->particles()) at.push_back(p.position);
        // Removes the object so that the next call starts with a fresh one; positions are copied
        // out first, since the burst owns the list.
        Destroy(&burst->gameObject());
        return at;
    };
    const std::vector<Vector2> first = positions(42);
    EXPECT_EQ(positions(42), first);
    EXPECT_NE(positions(43), first);
    ASSERT_EQ(first.size(), 30u);
    // Pinned so that a change to the sequence (the generator, the order of draws) is seen: stored
    // runs depend on it.
    const std::pair<int, Vector2> pinned[] = {
        {0, {2.735552f, 2.750313f}}, {1, {1.833381f, 1.498259f}}, {29, {2.313037f, 0.977056f}}};
    for (const auto& [index, expected] : pinned) {
        EXPECT_NEAR(Vector2::Distance(first[index], expected), 0, 1e-4f) << index;
    }
}

TEST_F(ParticleBurstTest, ParticlesLeaveWithinTheSpreadAtASpeedInRange) {
    struct Case {
        float direction;
        float spread;
        float minSpeed;
        float maxSpeed;
    };
    // A cone upward, a narrow one at a fixed speed, a full circle with speeds from 0, and a spread
    // of 0, where the angle must equal the direction.
    const Case cases[] = {{90, 60, 2, 4}, {0, 10, 1, 1}, {225, 360, 0, 5}, {-90, 0, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.direction << " +/- " << c.spread / 2);
        ParticleBurst::Settings settings;
        settings.count = 200;
        settings.direction = c.direction;
        settings.spread = c.spread;
        settings.minSpeed = c.minSpeed;
        settings.maxSpeed = c.maxSpeed;
        ParticleBurst* burst = Make(settings);
        float fastest = 0;
        float slowest = 1e9f;
        for (const auto& p : burst->particles()) {
            const float speed = p.velocity.magnitude();
            fastest = std::max(fastest, speed);
            slowest = std::min(slowest, speed);
            // A particle almost at rest has no meaningful angle, so its direction is not checked.
            if (speed < 1e-3f) continue;
            // The remainder brings the difference into -180..180: for direction 225, atan2 may
            // report -135, and -360 becomes 0.
            const float off =
                std::remainder(std::atan2(p.velocity.y, p.velocity.x) * Mathf::Rad2Deg - c.direction, 360.0f);
            EXPECT_LE(std::fabs(off), c.spread / 2 + 1e-3f);
        }
        EXPECT_GE(slowest, c.minSpeed - 1e-4f);
        EXPECT_LE(fastest, c.maxSpeed + 1e-4f);
        if (c.maxSpeed > c.minSpeed) {
            EXPECT_GT(fastest - slowest, (c.maxSpeed - c.minSpeed) / 2);
        }
        Destroy(&burst->gameObject());
        runtime.Frame(0);
    }
}

TEST_F(ParticleBurstTest, GravityBendsThePathAndTheObjectDoesNotCarryParticles) {
    ParticleBurst::Settings settings;
    settings.count = 1;
    settings.spread = 0;
    settings.direction = 0;
    settings.minSpeed = settings.maxSpeed = 2;
    settings.gravity = {0, -10};
    settings.lifetime = 10;
    ParticleBurst* burst = Make(settings, 1, {1, 1, 0});
    // Moving the object after the emission must not move the particle, which keeps its start at
    // {1, 1}.
    burst->transform().setPosition({50, 50, 0});
    Frames(10, kTenth);
    // Velocity is updated before position each frame (0.1 s): y falls by 10·0.1²·(1+…+10).
    const Vector2 p = burst->particles().at(0).position;
    EXPECT_NEAR(p.x, 1 + 2 * 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1 - 10 * 0.01f * 55, 1e-3f);
}

// Draws into memory with no camera, so world units are screen pixels.
TEST_F(ParticleBurstTest, DrawsEachParticleAsASquareInItsColourOverLife) {
    constexpr int kW = 64;
    constexpr int kH = 64;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    auto context = std::make_unique<RenderContext>(RenderContext::Native{renderer, {0, 0, kW, kH}});
    // Both flushes push queued drawing into the surface before it is read. Rows in memory run
    // downward while y runs up, so y = 30 is row 33.
    auto pixel = [&](int x, int y) {
        context->Flush();
        SDL_RenderFlush(renderer);
        const auto* p = static_cast<const Uint8*>(surface->pixels) + (kH - 1 - y) * surface->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };

    ParticleBurst::Settings settings;
    settings.count = 1;
    settings.minSpeed = settings.maxSpeed = 0;
    settings.gravity = {};
    settings.size = 8;
    settings.lifetime = 1;
    settings.startColor = {1, 0, 0, 1};
    settings.endColor = {0, 0, 1, 1};
    ParticleBurst* burst = Make(settings, 3, {20, 30, 0});
    // Age 0.5 of 1 is halfway from red to blue, so both channels come out near 128.
    Frames(5, kTenth);

    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    burst->Render(*context);
    const std::array<int, 3> inside = pixel(20, 30);
    EXPECT_NEAR(inside[0], 128, 2);
    EXPECT_EQ(inside[1], 0);
    EXPECT_NEAR(inside[2], 128, 2);
    // The square of side 8 around {20, 30} covers x 16..24 and y 26..34: {23, 33} is inside, {26,
    // 30} outside.
    EXPECT_EQ(pixel(23, 33), inside);
    EXPECT_EQ(pixel(26, 30), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(burst->bounds(), Rect(16, 26, 8, 8));

    // Eleven frames in all take the age to 1.1, past the lifetime of 1, so nothing is left to
    // draw.
    Frames(6, kTenth);
    SDL_RenderClear(renderer);
    burst->Render(*context);
    EXPECT_EQ(pixel(20, 30), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(burst->bounds(), Rect());

    // The context goes first, then the renderer it uses, then the surface the renderer draws into.
    context.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace engine
