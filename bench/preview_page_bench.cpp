// A page of the stage browser as a player sees it at 540 x 960: ten cells, each with the preview of
// a full stage of 101 objects, drawn by the game's own CopyManager. Each iteration is one whole
// frame at 1/60 s, waited on until the renderer has finished: the page at rest, and the page
// sliding (as it does between pages), where nothing stays still from one frame to the next.
// Headless it uses the software renderer; run under a display (or with SDL_RENDER_DRIVER=opengl)
// for the accelerated one.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system_native.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/editor/stage_eddtor_manager.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/prefabs/copy_manager.hpp"

namespace {

using engine::GameObject;
using engine::RectTransform;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kColumns = 2;
constexpr int kRows = 5;
constexpr engine::Vector2 kCell{250.0f, 170.0f};
constexpr float kPreviewHeight = 150.0f;

void Finish(SDL_Renderer* renderer) {
    Uint32 pixel;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

// A full stage: every shape with a preview, spread over the view, turned in the editor's steps.
nlohmann::json FullLayout(int seed) {
    static constexpr int kShapes[] = {-1, -2, 0,  1,  2,  3,  10, 11, 12, 13, 20, 21, 22, 23, 24,
                                      25, 30, 31, 32, 33, 34, 35, 37, 38, 39, 40, 41, 42, 43};
    nlohmann::json layout = nlohmann::json::array();
    unsigned state = 2654435761u * static_cast<unsigned>(seed + 1);
    auto next = [&state](int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<unsigned>(range));
    };
    for (int i = 0; i < game::StageEdditorManager::kObjectLimit; ++i) {
        const int shape = kShapes[next(static_cast<int>(std::size(kShapes)))];
        layout.push_back({shape, next(36) - 18, next(60) - 30, next(12) * 30 - 0.07, i, 0, 1, 1});
    }
    return layout;
}

struct PreviewPage {
    std::unique_ptr<engine::Runtime> runtime;
    engine::RenderSystem* render = nullptr;
    GameObject* grid = nullptr;

    PreviewPage() {
        engine::Log::SetStderrEnabled(false);
        runtime = std::make_unique<engine::Runtime>();
        engine::RenderSettings settings;
        settings.headless = std::getenv("DISPLAY") == nullptr;
        settings.resizable = false;
        render = &runtime->GetOrAddSystem<engine::RenderSystem>(settings);
        engine::Resources::SetContentRoot(game::ContentFolder());

        GameObject* camera = GameObject::Create("Main Camera");
        camera->setTag("MainCamera");
        camera->transform().setPosition({0, 0, -10});
        camera->AddComponent<engine::Camera>()->setOrthographicSize(35);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* paper = GameObject::Create("Paper", &canvas->transform())->AddComponent<engine::Image>();
        paper->setSprite(engine::Sprite::Load("art/background_paper.svg"));
        RectTransform::Of(paper->gameObject()).StretchToParent();

        auto* copies = GameObject::Create("CopyManager")->AddComponent<game::CopyManager>();
        copies->UseObjectArt();
        grid = GameObject::Create("Grid", &canvas->transform());
        RectTransform::Of(*grid).setSizeDelta({kCell.x * kColumns, kCell.y * kRows});
        const auto cellSprite = engine::Sprite::Load("art/panel.svg");
        for (int i = 0; i < kColumns * kRows; ++i) {
            GameObject* cell = GameObject::Create("Cell", &grid->transform());
            cell->AddComponent<engine::Image>()->setSprite(cellSprite);
            RectTransform& rect = RectTransform::Of(*cell);
            rect.setSizeDelta(kCell - engine::Vector2{10.0f, 10.0f});
            rect.setAnchoredPosition({(i % kColumns - 0.5f) * kCell.x, (2 - i / kColumns) * kCell.y});
            GameObject* area = GameObject::Create("copyPanelTra", &cell->transform());
            game::CopyManager::FitPreviewArea(area->transform(), kPreviewHeight);
            copies->SetUICopy(FullLayout(i), area->transform());
        }
        for (int i = 0; i < 30; ++i) runtime->Frame(kFrame);
    }
};

void Measure(benchmark::State& state, PreviewPage& page, float slidePerFrame) {
    RectTransform& grid = RectTransform::Of(*page.grid);
    float x = 0.0f;
    for (auto _ : state) {
        if (slidePerFrame != 0.0f) {
            x = x > 200.0f ? -200.0f : x + slidePerFrame;
            grid.setAnchoredPosition({x, 0.0f});
        }
        page.runtime->Frame(kFrame);
        Finish(page.render->native().renderer);
    }
    state.SetLabel(page.render->rendererName());
}

void BM_PreviewPageAtRest(benchmark::State& state) {
    PreviewPage page;
    Measure(state, page, 0.0f);
}
BENCHMARK(BM_PreviewPageAtRest)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PreviewPageSliding(benchmark::State& state) {
    PreviewPage page;
    Measure(state, page, 7.0f);
}
BENCHMARK(BM_PreviewPageSliding)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
