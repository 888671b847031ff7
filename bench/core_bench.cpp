// Frame overhead of the component model against a plain loop of virtual calls, and scene loads.
// The comparison runs the three sides in turn, pass by pass, so that a change in the machine's pace
// falls on all alike; the medians of the passes and their ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace {

constexpr int kComponents = 10000;
constexpr int kComparedPasses = 301;

class Empty : public engine::Behaviour {
public:
    void Update() override { benchmark::ClobberMemory(); }
};

// Two overrides, mixed in an order only known at run time: with one, the compiler sees the
// whole hierarchy of this file, turns the call into the empty body and drops the loop.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct Plain : PlainBase {
    void Update() override { benchmark::ClobberMemory(); }
};
struct OtherPlain : PlainBase {
    void Update() override { benchmark::ClobberMemory(); }
};

std::vector<std::unique_ptr<PlainBase>> PlainItems() {
    // Every item is a Plain unless this says otherwise; the optimiser cannot tell which.
    int otherEvery = kComponents + 1;
    benchmark::DoNotOptimize(otherEvery);
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < kComponents; ++i) {
        if (i % otherEvery == otherEvery - 1) {
            items.push_back(std::make_unique<OtherPlain>());
        } else {
            items.push_back(std::make_unique<Plain>());
        }
    }
    return items;
}

void CallAll(const std::vector<std::unique_ptr<PlainBase>>& items) {
    for (const auto& item : items) item->Update();
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    const std::vector<std::unique_ptr<PlainBase>> items = PlainItems();
    for (auto _ : state) CallAll(items);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

std::vector<engine::Behaviour*> EmptyComponents() {
    std::vector<engine::Behaviour*> components;
    for (int i = 0; i < kComponents; ++i) {
        components.push_back(engine::GameObject::Create("o")->AddComponent<Empty>());
    }
    return components;
}

void CallAll(const std::vector<engine::Behaviour*>& components) {
    for (engine::Behaviour* c : components) c->Update();
}

// The same component objects, called straight from a vector: what the frame costs beyond the
// calls themselves, with the memory layout held equal.
void BM_PlainLoopOverSameComponents(benchmark::State& state) {
    engine::Runtime runtime;
    const std::vector<engine::Behaviour*> components = EmptyComponents();
    for (auto _ : state) CallAll(components);
}
BENCHMARK(BM_PlainLoopOverSameComponents)->Unit(benchmark::kMicrosecond);

void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    engine::Runtime runtime;
    EmptyComponents();
    runtime.Frame(1 / 60.f);
    for (auto _ : state) runtime.Frame(1 / 60.f);
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Unit(benchmark::kMicrosecond);

template <class Pass>
double MicrosecondsOf(Pass&& pass) {
    auto begin = std::chrono::steady_clock::now();
    pass();
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - begin).count() * 1e6;
}

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Every pass of each side, across repetitions of the benchmark too.
std::vector<double> plainPasses;
std::vector<double> samePasses;
std::vector<double> framePasses;

// One iteration is one pass of each side: the plain virtual calls, the same calls over the
// components and a whole frame. The order turns round each time.
void BM_FrameAgainstPlainCalls(benchmark::State& state) {
    const std::vector<std::unique_ptr<PlainBase>> items = PlainItems();
    engine::Runtime runtime;
    const std::vector<engine::Behaviour*> components = EmptyComponents();
    runtime.Frame(1 / 60.f);
    int turn = 0;
    for (auto _ : state) {
        double total = 0.0;
        for (int side = 0; side < 3; ++side) {
            switch ((side + turn) % 3) {
                case 0:
                    plainPasses.push_back(MicrosecondsOf([&] { CallAll(items); }));
                    total += plainPasses.back();
                    break;
                case 1:
                    samePasses.push_back(MicrosecondsOf([&] { CallAll(components); }));
                    total += samePasses.back();
                    break;
                default:
                    framePasses.push_back(MicrosecondsOf([&] { runtime.Frame(1 / 60.f); }));
                    total += framePasses.back();
                    break;
            }
        }
        turn = (turn + 1) % 3;
        state.SetIterationTime(total * 1e-6);
    }
}
BENCHMARK(BM_FrameAgainstPlainCalls)
    ->Iterations(kComparedPasses)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!framePasses.empty()) {
        const double plain = Median(plainPasses);
        const double same = Median(samePasses);
        const double frame = Median(framePasses);
        std::printf(
            "%d empty updates, median over %zu passes taken in turn: plain virtual calls %.1f us, the same "
            "calls over the components %.1f us, a frame %.1f us; frame / plain %.2f, frame / same %.2f\n",
            kComponents, framePasses.size(), plain, same, frame, frame / plain, frame / same);
    }
    return 0;
}
