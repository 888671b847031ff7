// The game's own frames through the render system, as a player sees them: stage 1 at rest, stage 1
// with its clear panel up, and the home screen. Each iteration is one whole frame (update and
// drawing) at 1/60 s, waited on until the renderer has finished; the update is a small part of it,
// so the figure is what drawing costs. Headless it uses the software renderer; run under a display
// (or with SDL_RENDER_DRIVER=opengl) for the accelerated one.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system_native.hpp"
#include "game/editor/stage_file.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/shell/sound_prefabs.hpp"
#include "tools/stagecheck/pointer_script.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Finish(SDL_Renderer* renderer) {
    Uint32 pixel;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

struct GameRun {
    std::unique_ptr<engine::Runtime> runtime;
    engine::RenderSystem* render = nullptr;

    explicit GameRun(const std::string& name) {
        engine::Log::SetStderrEnabled(false);
        std::filesystem::path data = std::filesystem::temp_directory_path() / ("kerfwell-scene-draw-" + name);
        std::filesystem::remove_all(data);
        runtime = std::make_unique<engine::Runtime>();
        engine::PlayerPrefs::Open(data);
        engine::RenderSettings settings;
        settings.headless = std::getenv("DISPLAY") == nullptr;
        settings.resizable = false;
        render = &runtime->GetOrAddSystem<engine::RenderSystem>(settings);
        engine::Resources::SetContentRoot(game::ContentFolder());
        game::SetSoundsFolder(KERFWELL_SOUNDS_DIR);
        game::RegisterContent(*runtime);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime->Frame(kFrame);
    }
};

void Measure(benchmark::State& state, GameRun& run) {
    for (auto _ : state) {
        run.runtime->Frame(kFrame);
        Finish(run.render->native().renderer);
    }
    state.SetLabel(run.render->rendererName());
}

// Stage 1 two seconds in: the iris is open, the balls rest, the bar waits.
void BM_StageFrame(benchmark::State& state) {
    GameRun run("stage");
    run.runtime->LoadScene("1");
    run.Frames(120);
    Measure(state, run);
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Stage 1 played by its stored solution until its clear panel has come up and settled.
void BM_StageClearPanelFrame(benchmark::State& state) {
    GameRun run("clear");
    game::StageFile stage = game::ReadStageFile(game::ContentFolder() + "/stages/1.json");
    run.runtime->LoadScene("1");
    bool shown = false;
    for (int frame = 1; frame <= 60 * 60 && !shown; ++frame) {
        if (auto step = tools::PointerStepAt(stage.solution, frame)) {
            engine::Vector3 screen =
                engine::Camera::main()->WorldToScreenPoint({step->world.x, step->world.y, 0});
            engine::Input::QueuePointer(step->type, {screen.x, screen.y});
        }
        run.runtime->Frame(kFrame);
        shown = engine::GameObject::Find("GameOverPlane") != nullptr;
    }
    if (!shown) {
        state.SkipWithError("stage 1's solution never brought up the clear panel");
        return;
    }
    run.Frames(180);
    Measure(state, run);
}
BENCHMARK(BM_StageClearPanelFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The home screen with its stage grid, past its opening.
void BM_HomeFrame(benchmark::State& state) {
    GameRun run("home");
    run.runtime->LoadScene("Home");
    run.Frames(120);
    Measure(state, run);
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
