// Frame overhead of the component model against a plain loop of virtual calls, and scene loads.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace {

constexpr int kComponents = 10000;

class Empty : public engine::Behaviour {
public:
    void Update() override { benchmark::ClobberMemory(); }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct Plain : PlainBase {
    void Update() override { benchmark::ClobberMemory(); }
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < kComponents; ++i) items.push_back(std::make_unique<Plain>());
    for (auto _ : state) {
        for (auto& item : items) item->Update();
    }
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

// The same component objects, called straight from a vector: what the frame costs beyond the
// calls themselves, with the memory layout held equal.
void BM_PlainLoopOverSameComponents(benchmark::State& state) {
    engine::Runtime runtime;
    std::vector<engine::Behaviour*> components;
    for (int i = 0; i < kComponents; ++i) {
        components.push_back(engine::GameObject::Create("o")->AddComponent<Empty>());
    }
    for (auto _ : state) {
        for (engine::Behaviour* c : components) c->Update();
    }
}
BENCHMARK(BM_PlainLoopOverSameComponents)->Unit(benchmark::kMicrosecond);

void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    engine::Runtime runtime;
    for (int i = 0; i < kComponents; ++i) engine::GameObject::Create("o")->AddComponent<Empty>();
    runtime.Frame(1 / 60.f);
    for (auto _ : state) runtime.Frame(1 / 60.f);
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Unit(benchmark::kMicrosecond);

class A : public engine::Behaviour {};
class B : public engine::Behaviour {
    void Awake() override { benchmark::DoNotOptimize(&transform()); }
};
class C : public engine::Behaviour {
    void Start() override { benchmark::DoNotOptimize(&gameObject()); }
};

void BM_LoadSceneOf1000Objects(benchmark::State& state) {
    engine::Runtime runtime;
    runtime.RegisterScene("Big", [](engine::Scene&) {
        engine::GameObject* parent = nullptr;
        for (int i = 0; i < 1000; ++i) {
            engine::GameObject* go = engine::GameObject::Create("o", i % 10 ? &parent->transform() : nullptr);
            if (i % 10 == 0) parent = go;
            go->AddComponent<A>();
            go->AddComponent<B>();
            go->AddComponent<C>();
        }
    });
    for (auto _ : state) runtime.LoadScene("Big");
}
BENCHMARK(BM_LoadSceneOf1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
