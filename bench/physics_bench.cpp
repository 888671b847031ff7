// The physics layer against Box2D driven directly: 300 octagons settling in a box, stepped
// through our components and through a bare b2World, and ray casts across 100 colliders. Each
// settling run is a fixed number of steps from the same start, so both sides see the same phases.
// The comparison steps the two sides in turn, step by step and run by run, so that a change in the
// machine's pace (another process, the clock) falls on both alike; the medians of the runs' median
// steps and their ratio are printed at the end, with the spread of the runs' ratios.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace {

constexpr int kBodies = 300;
constexpr int kSteps = 240;
constexpr int kComparedRuns = 9;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kRadius = 0.3f;

struct Wall {
    float x, y, halfWidth, halfHeight;
};
constexpr Wall kWalls[] = {{0, -0.5f, 8, 0.5f}, {-7.5f, 10, 0.5f, 10}, {7.5f, 10, 0.5f, 10}};

std::vector<engine::Vector2> Octagon() {
    std::vector<engine::Vector2> points;
    for (int i = 0; i < 8; ++i) {
        float a = 2.0f * 3.14159265f * static_cast<float>(i) / 8.0f;
        points.push_back({kRadius * std::cos(a), kRadius * std::sin(a)});
    }
    return points;
}

engine::Vector2 Start(int i) {
    return {-6.0f + 0.7f * static_cast<float>(i % 18), 1.0f + 0.7f * static_cast<float>(i / 18)};
}

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

template <class StepFn>
double MicrosecondsOf(StepFn&& step) {
    auto begin = std::chrono::steady_clock::now();
    step();
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - begin).count() * 1e6;
}

// The box and the octagons in a bare b2World.
class DirectBox {
public:
    DirectBox() : world_(b2Vec2(0.0f, -9.81f)) {
        for (const Wall& w : kWalls) {
            b2BodyDef def;
            def.position.Set(w.x, w.y);
            b2PolygonShape box;
            box.SetAsBox(w.halfWidth, w.halfHeight);
            world_.CreateBody(&def)->CreateFixture(&box, 0.0f);
        }
        std::vector<b2Vec2> octagon;
        for (engine::Vector2 p : Octagon()) octagon.emplace_back(p.x, p.y);
        b2PolygonShape shape;
        shape.Set(octagon.data(), 8);
        b2MassData unit;
        shape.ComputeMass(&unit, 1.0f);
        for (int i = 0; i < kBodies; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(Start(i).x, Start(i).y);
            def.angularDamping = 0.05f;
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.density = 1.0f / unit.mass;
            fixture.friction = 0.4f;
            world_.CreateBody(&def)->CreateFixture(&fixture);
        }
    }
    void Step() { world_.Step(kStep, 8, 3); }

private:
    b2World world_;
};

// The same scene made of our objects and components, stepped by whole frames.
class ComponentBox {
public:
    ComponentBox() {
        engine::Time::SetFixedDeltaTime(kStep);
        for (const Wall& w : kWalls) {
            engine::GameObject* wall = engine::GameObject::Create("Wall");
            wall->transform().setPosition({w.x, w.y});
            wall->AddComponent<engine::BoxCollider2D>()->setSize({w.halfWidth * 2, w.halfHeight * 2});
        }
        std::vector<engine::Vector2> octagon = Octagon();
        for (int i = 0; i < kBodies; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Octagon");
            go->transform().setPosition(Start(i));
            go->AddComponent<engine::Rigidbody2D>();
            go->AddComponent<engine::PolygonCollider2D>()->setPoints(octagon);
        }
    }
    void Step() { runtime_.Frame(kStep); }

private:
    engine::Runtime runtime_;
};

template <class Box>
void Settle(benchmark::State& state) {
    Box box;
    std::vector<double> samples;
    for (auto _ : state) {
        double us = MicrosecondsOf([&] { box.Step(); });
        state.SetIterationTime(us * 1e-6);
        samples.push_back(us);
    }
    state.counters["median_us"] = Median(samples);
}

void BM_SettleBox2DDirect(benchmark::State& state) {
    Settle<DirectBox>(state);
}
BENCHMARK(BM_SettleBox2DDirect)->Iterations(kSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SettleThroughComponents(benchmark::State& state) {
    Settle<ComponentBox>(state);
}
BENCHMARK(BM_SettleThroughComponents)->Iterations(kSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Every run's median step on each side, across repetitions of the benchmark too.
std::vector<double> directRunMedians;
std::vector<double> componentsRunMedians;

// One iteration is one settling run of both sides, stepped in turn; which side steps first
// alternates, so neither always meets the caches the other left.
void BM_SettleSideBySide(benchmark::State& state) {
    for (auto _ : state) {
        auto direct = std::make_unique<DirectBox>();
        auto components = std::make_unique<ComponentBox>();
        std::vector<double> directSteps;
        std::vector<double> componentSteps;
        for (int step = 0; step < kSteps; ++step) {
            if (step % 2 == 0) {
                directSteps.push_back(MicrosecondsOf([&] { direct->Step(); }));
                componentSteps.push_back(MicrosecondsOf([&] { components->Step(); }));
            } else {
                componentSteps.push_back(MicrosecondsOf([&] { components->Step(); }));
                directSteps.push_back(MicrosecondsOf([&] { direct->Step(); }));
            }
        }
        double total = 0.0;
        for (double us : directSteps) total += us;
        for (double us : componentSteps) total += us;
        state.SetIterationTime(total * 1e-6);
        directRunMedians.push_back(Median(directSteps));
        componentsRunMedians.push_back(Median(componentSteps));
    }
}
BENCHMARK(BM_SettleSideBySide)->Iterations(kComparedRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RaycastAllAcross100Colliders(benchmark::State& state) {
    engine::Runtime runtime;
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Box");
        go->transform().setPosition({static_cast<float>(i) * 1.5f, 0.05f * static_cast<float>(i % 7)});
        go->transform().setRotation(static_cast<float>(i * 13));
        if (i % 2) go->AddComponent<engine::Rigidbody2D>()->setGravityScale(0.0f);
        go->AddComponent<engine::BoxCollider2D>();
    }
    runtime.Frame(engine::Time::fixedDeltaTime());
    size_t hits = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        auto result = engine::Physics2D::RaycastAll({-2, 0}, {1, 0}, 200.0f);
        auto end = std::chrono::steady_clock::now();
        hits = result.size();
        benchmark::DoNotOptimize(result.data());
        samples.push_back(std::chrono::duration<double>(end - begin).count() * 1e6);
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["median_us"] = Median(samples);
}
BENCHMARK(BM_RaycastAllAcross100Colliders)->Unit(benchmark::kMicrosecond);

// A cut piece's outline going in, then the step that follows (it also empties Box2D's proxy
// move buffer, which otherwise grows without bound across rebuilds).
void BM_PolygonColliderSetPath64(benchmark::State& state) {
    engine::Runtime runtime;
    std::vector<engine::Vector2> star;
    for (int i = 0; i < 64; ++i) {
        float a = 3.14159265f * static_cast<float>(i) / 32.0f;
        float r = i % 2 ? 1.2f : 2.0f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    engine::GameObject* go = engine::GameObject::Create("Star");
    go->AddComponent<engine::Rigidbody2D>();
    auto* polygon = go->AddComponent<engine::PolygonCollider2D>();
    for (auto _ : state) {
        polygon->SetPath(0, star);
        runtime.Frame(engine::Time::fixedDeltaTime());
    }
    state.counters["fixtures"] = polygon->fixtureCount();
}
BENCHMARK(BM_PolygonColliderSetPath64)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!directRunMedians.empty()) {
        std::vector<double> ratios;
        for (size_t i = 0; i < directRunMedians.size(); ++i) {
            ratios.push_back(componentsRunMedians[i] / directRunMedians[i]);
        }
        const double direct = Median(directRunMedians);
        const double components = Median(componentsRunMedians);
        std::printf(
            "settling %d octagons, median step over %zu side-by-side runs: Box2D direct %.1f us, through "
            "components %.1f us, ratio %.3f (runs %.3f to %.3f)\n",
            kBodies, ratios.size(), direct, components, components / direct,
            *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    }
    return 0;
}
