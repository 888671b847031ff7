// The editor's rebuild of a full stage (101 objects, the most it holds): what stopping a test
// play, retrying it and every undo or redo do — delete every placed object, then re-create the
// layout from its records. And starting test play on it: the objects come to life, the rods are
// pinned to the pivots they cover.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/editor/stage_eddtor_manager.hpp"
#include "game/online/user_stage_manager.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Two balls, sixteen pivots each under a plank, and 67 other shapes of every kind.
nlohmann::json FullLayout() {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({-1, -5, 30, 0, 1, 0, 1, 1, 2, 2});
    objects.push_back({-2, 5, 30, 0, 2, 0, 1, 1, 2, 2});
    for (int i = 0; i < 16; ++i) {
        const double x = -16.0 + 2.1 * i;
        objects.push_back({i % 2, x, 22, 0, 20 + i, 0, 1, 1, 1, 1});
        objects.push_back({10 + i % 4, x + 1, 22, 0, 3, 0, 1, 1 + i % 2, 1, 1});
    }
    const int shapes[] = {10, 12, 13, 20, 22, 24, 25, 30, 31, 33, 34, 38, 39, 40, 41, 42, 43};
    for (int i = 0; static_cast<int>(objects.size()) < game::StageEdditorManager::kObjectLimit; ++i) {
        objects.push_back(
            {shapes[i % 17], -16.0 + (i % 12) * 2.9, 14.0 - (i / 12) * 5.0, 15.0 * i, 40 + i, 0, 1, 1, 1, 1});
    }
    return objects;
}

struct Editor {
    engine::Runtime runtime;
    game::StageEdditorManager* editor = nullptr;
    nlohmann::json layout = FullLayout();

    Editor() {
        engine::Log::SetStderrEnabled(false);
        engine::PlayerPrefs::SetInt("EditorTutorial", 1);
        engine::Resources::SetContentRoot(game::ContentFolder());
        game::RegisterContent(runtime);
        game::UserStageManager::Ensure()->CurrentStageInfoList = layout;
        runtime.LoadScene("Editor");
        runtime.Frame(kFrame);
        runtime.Frame(kFrame);
        editor = game::StageEdditorManager::Instance.get();
    }
};

void BM_EditorRebuild101(benchmark::State& state) {
    Editor e;
    for (auto _ : state) {
        e.editor->DeleteAllObjs();
        e.editor->SetObjs(e.layout);
        state.PauseTiming();
        // The deleted objects go at the frame's end, as they do in the game.
        e.runtime.Frame(kFrame);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(e.editor->PlacedCount());
}
BENCHMARK(BM_EditorRebuild101)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_EditorStartTestPlay101(benchmark::State& state) {
    Editor e;
    for (auto _ : state) {
        e.editor->StartStage();
        // Play begins in the frame after the press: its first step is part of the start.
        e.runtime.Frame(kFrame);
        state.PauseTiming();
        e.editor->StopStage();
        e.runtime.Frame(kFrame);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorStartTestPlay101)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
