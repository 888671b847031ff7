// Opening a stage scene of 60 objects from its file: reading and checking the file, the camera,
// canvas, guide and edge, every object from its template and the rods joined to their axles.
// Loading replaces the previous copy, so each iteration also tears one down.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/texture.hpp"
#include "game/editor/stage_file.hpp"
#include "game/scenes/stage_scene.hpp"

namespace {

// Two balls, twelve pivots, each under a plank, and a mix of the other shapes.
std::string SixtyObjectStage() {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({-1, -5, 30, 0, 1, 0, 1, 1, 2, 2});
    objects.push_back({-2, 5, 30, 0, 2, 0, 1, 1, 2, 2});
    const int shapes[] = {10, 12, 13, 20, 24, 30, 33, 38, 39, 42, 43, 41};
    for (int i = 0; i < 12; ++i) {
        const double x = -15.0 + 2.7 * i;
        objects.push_back({0, x, 20, 0, 20 + i, 0, 1, 1, 1, 1});
        objects.push_back({10, x + 2, 20, 0, 3, 0, 1, 1 + i % 2, 1, 1});
    }
    for (int i = 0; i < 34; ++i) {
        const int shape = shapes[i % 12];
        objects.push_back({shape, -16.0 + (i % 12) * 2.9, 10.0 - (i / 12) * 6.0, 15.0 * i, i, 0, 1, 1, 1, 1});
    }
    return nlohmann::json{{"format", 1}, {"possibleCut", 3}, {"objects", objects}}.dump();
}

void BM_StageBuild(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "kerfwell_stage_build_bench";
    std::filesystem::create_directories(root / "stages");
    std::ofstream(root / "stages" / "1.json") << SixtyObjectStage();
    const std::string path = (root / "stages" / "1.json").string();

    engine::Runtime runtime;
    engine::Resources::SetContentRoot(
        (std::filesystem::path(__FILE__).parent_path() / "../content").string());
    runtime.RegisterScene("1", [&path](engine::Scene&) { game::BuildStageScene(game::ReadStageFile(path)); });
    // The first build rasterises the art; the game does that once too.
    runtime.LoadScene("1");
    for (auto _ : state) {
        runtime.LoadScene("1");
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_StageBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
