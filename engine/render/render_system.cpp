#include "engine/render/render_system.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/png_encoder.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/screen_fit.hpp"
#include "engine/render/sorting_layer.hpp"

namespace engine {
namespace {

SDL_Rect ToOutputRect(const SDL_Rect& area, Rect screen) {
    int x0 = static_cast<int>(std::lround(screen.x));
    int x1 = static_cast<int>(std::lround(screen.xMax()));
    int y0 = static_cast<int>(std::lround(screen.y));
    int y1 = static_cast<int>(std::lround(screen.yMax()));
    return {area.x + x0, area.y + area.h - y1, x1 - x0, y1 - y0};
}

}  // namespace

RenderSystem::RenderSystem(RenderSettings settings) : settings_(std::move(settings)) {
    if (settings_.headless) {
        // Without this the software renderer's window surface goes through Mesa EGL, which costs
        // a slow start and milliseconds per present.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!driver || !*driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("SDL video: ") + SDL_GetError());
        return;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings_.headless) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(settings_.width, 1), std::max(settings_.height, 1), flags);
    if (!window_) {
        Log::Error(std::string("SDL window: ") + SDL_GetError());
        return;
    }
    // Headless runs want the cheap software path unless a render driver is asked for by name.
    const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!settings_.headless || (wanted && *wanted)) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Log::Error(std::string("SDL renderer: ") + SDL_GetError());
        return;
    }
    context_ = std::make_unique<RenderContext>(renderer_, SDL_Rect{0, 0, 0, 0});
    UpdateLayout();
}

RenderSystem* RenderSystem::Current() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->GetSystem<RenderSystem>() : nullptr;
}

RenderSystem::~RenderSystem() {
    context_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string RenderSystem::rendererName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return {};
    return info.name;
}

void RenderSystem::UpdateLayout() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        screenArea_ = {0, 0, 0, 0};
        return;
    }
    const SDL_Rect area = ScreenFit::AreaIn(w, h);
    const bool resized = area.w != screenArea_.w || area.h != screenArea_.h;
    const bool first = screenArea_.w <= 0 || screenArea_.h <= 0;
    screenArea_ = area;
    // A collapsed window keeps the last real size, so code dividing by the screen size is safe.
    if (area.w <= 0 || area.h <= 0) return;
    Screen::SetSize(area.w, area.h);
    if (resized && !first) {
        Log::Info("screen " + std::to_string(area.w) + "x" + std::to_string(area.h) + " in a " +
                  std::to_string(w) + "x" + std::to_string(h) + " window");
    }
}

void RenderSystem::RenderFrame() {
    UpdateLayout();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (screenArea_.w <= 0 || screenArea_.h <= 0) return;
    RenderContext& context = *context_;
    context.setScreenArea(screenArea_);

    std::vector<Renderer*> drawn;
    for (Camera* camera : Camera::allCameras()) {
        Rect viewport = camera->pixelRect();
        if (camera->clearFlags() == CameraClearFlags::SolidColor) {
            context.Flush();
            SDL_Rect out = ToOutputRect(screenArea_, viewport);
            Color c = camera->backgroundColor();
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_,
                                   static_cast<Uint8>(std::lround(std::clamp(c.r, 0.f, 1.f) * 255)),
                                   static_cast<Uint8>(std::lround(std::clamp(c.g, 0.f, 1.f) * 255)),
                                   static_cast<Uint8>(std::lround(std::clamp(c.b, 0.f, 1.f) * 255)), 255);
            SDL_RenderFillRect(renderer_, &out);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        if (camera->cullingMask() == 0) continue;
        drawn.clear();
        for (Renderer* renderer : Renderer::all()) {
            if (!renderer->isActiveAndEnabled()) continue;
            int layer = renderer->gameObject().layer();
            if (layer >= 0 && layer < 32 && !(camera->cullingMask() & (1u << layer))) continue;
            drawn.push_back(renderer);
        }
        std::stable_sort(drawn.begin(), drawn.end(), [](const Renderer* l, const Renderer* r) {
            if (l->sortingLayerID() != r->sortingLayerID()) return l->sortingLayerID() < r->sortingLayerID();
            return l->sortingOrder() < r->sortingOrder();
        });
        context.setCamera(camera);
        context.PushClip(viewport);
        for (Renderer* renderer : drawn) renderer->Render(context);
        context.PopClip();
    }

    context.setCamera(Camera::main());
    if (Runtime* runtime = Runtime::TryCurrent()) {
        std::vector<Behaviour*> overlays;
        for (Behaviour* behaviour : runtime->RunningBehaviours()) {
            if (behaviour->DrawsOverlay()) overlays.push_back(behaviour);
        }
        std::stable_sort(overlays.begin(), overlays.end(), [](const Behaviour* l, const Behaviour* r) {
            return l->OverlayOrder() < r->OverlayOrder();
        });
        for (Behaviour* overlay : overlays) overlay->OnDrawOverlay(context);
    }
    context.Flush();
}

void RenderSystem::Draw() {
    if (!renderer_) return;
    RenderFrame();
    SDL_RenderPresent(renderer_);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    if (!renderer_) {
        Log::Error("No renderer for a screenshot: " + path);
        return false;
    }
    RenderFrame();
    SDL_Surface* pixels = ReadRenderPixels(renderer_, screenArea_);
    bool saved = pixels && SavePng(pixels, path);
    if (!pixels) Log::Error("Nothing to capture for " + path);
    SDL_FreeSurface(pixels);
    return saved;
}

void RenderSystem::HandleWindowEvent(const SDL_Event& event) {
    if (!renderer_ || event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateLayout();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            RenderFrame();
            SDL_RenderPresent(renderer_);
            break;
        default:
            break;
    }
}

Vector2 RenderSystem::WindowToScreen(int windowX, int windowY) const {
    if (!window_ || !renderer_) return {static_cast<float>(windowX), static_cast<float>(windowY)};
    int windowW = 0, windowH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    float sx = windowW > 0 ? static_cast<float>(outW) / windowW : 1.0f;
    float sy = windowH > 0 ? static_cast<float>(outH) / windowH : 1.0f;
    float px = static_cast<float>(windowX) * sx;
    float py = static_cast<float>(windowY) * sy;
    return {px - static_cast<float>(screenArea_.x), static_cast<float>(screenArea_.y + screenArea_.h) - py};
}

}  // namespace engine
