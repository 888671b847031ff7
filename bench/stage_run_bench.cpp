// A whole headless stage run at unlimited frame rate: load, three cuts, the clear and its panel.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "game/editor/stage_file.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/scenes/stage_scene.hpp"
#include "tools/stagecheck/pointer_script.hpp"

namespace {

// Ball A rests on the top of three hinged planks; cutting each one opens the way down to ball B.
constexpr const char* kThreeCutStage = R"({
  "format": 1, "possibleCut": 9, "fadeFragments": false, "isFirstScene": false,
  "objects": [
    [-1, 0, 21, 0, 10, 0, 1, 1, 3, 3],
    [-2, 0, -17, 0, 11, 0, 1, 1, 3, 3],
    [0, -4.5, 18, 0, 6, 0, 1, 1, 1, 1], [0, 4.5, 18, 0, 6, 0, 1, 1, 1, 1], [11, 0, 18, 0, 5, 0, 1, 1, 1, 1],
    [0, -4.5, 8, 0, 6, 0, 1, 1, 1, 1], [0, 4.5, 8, 0, 6, 0, 1, 1, 1, 1], [11, 0, 8, 0, 5, 0, 1, 1, 1, 1],
    [0, -4.5, -2, 0, 6, 0, 1, 1, 1, 1], [0, 4.5, -2, 0, 6, 0, 1, 1, 1, 1], [11, 0, -2, 0, 5, 0, 1, 1, 1, 1],
    [36, 0, -22, 0, 0, 0, 1, 1, 20, 2.5]
  ],
  "hint": [],
  "solution": [
    {"press": 30, "release": 42, "from": [-1, 15], "to": [1, 21]},
    {"press": 50, "release": 62, "from": [-1, 5], "to": [1, 11]},
    {"press": 70, "release": 82, "from": [-1, -5], "to": [1, 1]}
  ]
})";

// Frames until the clear panel is on screen, or 0 when it never came.
int RunUntilClearPanel(const game::StageFile& stage) {
    // A new runtime for each run, so no object or scene carries over from the one before.
    engine::Runtime runtime;
    game::RegisterContent(runtime);
    // Holds the stage by reference, which works because the caller's stage outlives this runtime.
    runtime.RegisterScene("bench", [&stage](engine::Scene&) { game::BuildStageScene(stage); });
    runtime.LoadScene("bench");
    // Gives up after 1800 frames, 30 seconds of game time. Counting starts at 1, so a returned 0
    // can only mean that the panel never came.
    for (int frame = 1; frame <= 30 * 60; ++frame) {
        // The stored solution is in world units while input takes screen points, so each step goes
        // through the camera. It is queued before the frame runs so that this frame can act on it.
        if (auto step = tools::PointerStepAt(stage.solution, frame)) {
            engine::Vector3 screen =
                engine::Camera::main()->WorldToScreenPoint({step->world.x, step->world.y, 0});
            engine::Input::QueuePointer(step->type, {screen.x, screen.y});
        }
        runtime.Frame(1.0f / 60.0f);
        if (engine::GameObject::Find("GameOverPlane")) return frame;
    }
    return 0;
}

// Parses the stage once outside the timing, then times whole runs, including building and tearing
// down the runtime.
void BM_WholeStageRun(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    // A folder of its own, so the DeleteAll below does not touch a player's saved data.
    engine::PlayerPrefs::Open(std::filesystem::temp_directory_path() / "kerfwell-stage-run-bench");
    game::StageFile stage = game::ParseStageFile(kThreeCutStage, "bench");
    for (auto _ : state) {
        // Clears what the previous run saved, so each one starts from the same state.
        engine::PlayerPrefs::DeleteAll();
        int frames = RunUntilClearPanel(stage);
        if (frames == 0) {
            state.SkipWithError("the bench stage never showed its clear panel");
            break;
        }
        // Overwritten on every pass, so the figure shown is the last run's. It gives the number of
        // frames the measured time was spread over.
        state.counters["frames"] = frames;
    }
}
BENCHMARK(BM_WholeStageRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
