// One release whose line crosses ten objects (eight boxes, a circle that cuts as a 32-gon and a
// concave L), each replaced by pieces with meshes, bodies and colliders. Building the row and
// clearing the pieces away are left out of the timing.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "game/slicing/cleaver2d.hpp"
#include "game/slicing/rod_script.hpp"

namespace {

using engine::GameObject;
using engine::Vector2;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBoxes = 8;
// The boxes plus the circle and the L. The benchmark checks its count of records against this, so
// it must follow what BuildRow makes.
constexpr size_t kObjects = kBoxes + 2;

// Makes one object at x with a body, a collider of the chosen type, a sprite and a RodScript. It
// returns the collider so that the caller can give it its shape.
template <class Collider>
Collider* Cuttable(float x) {
    GameObject* object = GameObject::Create("Object");
    object->transform().setLocalPosition({x, 0});
    object->AddComponent<engine::Rigidbody2D>();
    auto* collider = object->AddComponent<Collider>();
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    auto texture = engine::Texture::Placeholder();
    sprite->setSprite(engine::Sprite::Create(
        texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}));
    object->AddComponent<game::RodScript>();
    return collider;
}

// Boxes 2 wide stand 3 apart from x = -12 to 9, leaving gaps of 1; the circle follows at 12 and
// the L at 15, so no two overlap.
void BuildRow() {
    for (int i = 0; i < kBoxes; ++i) {
        Cuttable<engine::BoxCollider2D>(-12.0f + 3.0f * i)->setSize({2, 2});
    }
    Cuttable<engine::CircleCollider2D>(12.0f)->setRadius(1.0f);
    // Counter-clockwise, with the inner corner at (0, 0).
    Cuttable<engine::PolygonCollider2D>(15.0f)->setPoints(
        {{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}});
}

void BM_SliceRelease(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    engine::Runtime runtime;
    runtime.Frame(kFrame);
    std::vector<game::Cleaver2DSliceInfo> records;
    for (auto _ : state) {
        state.PauseTiming();
        BuildRow();
        state.ResumeTiming();

        // The line climbs 1 over 40 units: it passes the first box at y = -0.3 and the L at y =
        // 0.375, so it crosses every object, whose heights run from -1 to 1.
        game::Cleaver2D::SliceAllSprites({-20, -0.5f, 0}, {20, 0.5f, 0}, true, records);

        state.PauseTiming();
        // A release that misses an object would do less work and look faster, so the run is
        // reported as an error instead.
        if (records.size() != kObjects) {
            state.SkipWithError("the release did not cut every object");
            break;
        }
        for (const game::Cleaver2DSliceInfo& record : records) {
            for (const auto& piece : record.ChildObjects()) {
                engine::Destroy(piece.get());
            }
        }
        // Emptied so that the next check counts one release only.
        records.clear();
        // Runs after the pieces are destroyed and before the next row is built, still outside the
        // timing.
        runtime.Frame(kFrame);
        state.ResumeTiming();
    }
    engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_SliceRelease)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
