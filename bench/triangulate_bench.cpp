// Ear clipping of the outlines a cut can hand to a piece's mesh: a 32-point star (16 reflex
// corners, the worst kind for the clipper at that size) and a 32-point circle for contrast.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/slicing/cleaver2d.hpp"

namespace {

using engine::Vector2;

std::vector<Vector2> Ring(int points, float notchRadius) {
    std::vector<Vector2> ring;
    for (int k = 0; k < points; ++k) {
        const float radius = k % 2 == 0 ? 1.0f : notchRadius;
        const float angle =
            static_cast<float>(k) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(points);
        ring.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return ring;
}

void BM_TriangulateStar32(benchmark::State& state) {
    const std::vector<Vector2> star = Ring(32, 0.4f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::Cleaver2D::Triangulate(star));
    }
}
BENCHMARK(BM_TriangulateStar32)->Unit(benchmark::kMicrosecond);

void BM_TriangulateCircle32(benchmark::State& state) {
    const std::vector<Vector2> circle = Ring(32, 1.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::Cleaver2D::Triangulate(circle));
    }
}
BENCHMARK(BM_TriangulateCircle32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
