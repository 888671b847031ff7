/*
 * Opens the window and its SDL renderer, fits the game's screen into the drawable and draws frames
 * there: cameras first, then overlays, then the top layers. RenderFrame does the drawing for Draw,
 * which presents and times it, and for the two capture methods, which read the pixels back without
 * presenting. The shared state is native_->screenArea: UpdateLayout sets it, RenderFrame hands it
 * to the context, and the captures and WindowToScreen read it. If the window or renderer cannot be
 * made, the constructor logs and returns early, so the public methods that draw or capture test
 * the renderer first.
 */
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
#include "engine/render/frame_draw_stats.hpp"
#include "engine/render/png_encoder_native.hpp"
#include "engine/render/render_context_native.hpp"
#include "engine/render/render_system_native.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/screen_fit.hpp"
#include "engine/render/sorting_layer.hpp"
#include "engine/render/texture_native.hpp"
#include "engine/render/top_layers.hpp"

namespace engine {
// The order matters: hints are set before SDL video starts because the driver is chosen then, and
// the context, the layout and fullscreen each need what was made before them.
RenderSystem::RenderSystem(RenderSettings settings)
    : settings_(std::move(settings)), native_(std::make_unique<Native>()) {
    if (settings_.headless) {
        // Without this the software renderer's window surface goes through Mesa EGL, which costs
        // a slow start and milliseconds per present.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // A driver named in the environment is kept; offscreen is only the choice when none is
        // named.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!driver || !*driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("SDL video: ") + SDL_GetError());
        return;
    }
    // The check needs both coordinates. With only one given, the window is centred on the other
    // axis.
    if (settings_.x && settings_.y) {
        // A place on a display that is gone would open the window where no one sees it.
        bool onDisplay = false;
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            SDL_Rect bounds;
            SDL_Point corner{*settings_.x, *settings_.y};
            // Only the top-left corner is tested, and the right and bottom edges do not count: on
            // a display 1920 wide starting at 0, x 1919 is on it and 1920 is not. A display whose
            // bounds cannot be read is passed over.
            if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) onDisplay = true;
        }
        if (!onDisplay) settings_.x = settings_.y = std::nullopt;
    }
    // With high DPI allowed, the drawable can have more pixels than the window has units, so
    // WindowToScreen has to scale.
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings_.headless) flags |= SDL_WINDOW_HIDDEN;
    // A zero or negative size is raised to 1 for the window, while settings_ keeps the size that
    // was asked for.
    native_->window = SDL_CreateWindow(settings_.title.c_str(), settings_.x.value_or(SDL_WINDOWPOS_CENTERED),
                                       settings_.y.value_or(SDL_WINDOWPOS_CENTERED),
                                       std::max(settings_.width, 1), std::max(settings_.height, 1), flags);
    if (!native_->window) {
        Log::Error(std::string("SDL window: ") + SDL_GetError());
        return;
    }
    // Headless runs want the cheap software path unless a render driver is asked for by name.
    const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!settings_.headless || (wanted && *wanted))
        native_->renderer = SDL_CreateRenderer(native_->window, -1, 0);
    // Reached by headless runs that name no driver, and as the fallback when the first attempt
    // gave no renderer.
    if (!native_->renderer)
        native_->renderer = SDL_CreateRenderer(native_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!native_->renderer) {
        Log::Error(std::string("SDL renderer: ") + SDL_GetError());
        return;
    }
    context_ = std::make_unique<RenderContext>(RenderContext::Native{native_->renderer});
    UpdateLayout();
    // Comes last because SetFullscreen records the windowed placement and lays the screen out
    // again, which takes a finished window and renderer.
    if (settings_.fullscreen) SetFullscreen(true);
}

bool RenderSystem::fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one test
    // recognises both kinds.
    return native_->window && (SDL_GetWindowFlags(native_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void RenderSystem::SetFullscreen(bool on) {
    if (!native_->window || settings_.headless || on == fullscreen()) return;
    // Taken before the switch, since placement() in fullscreen can only give back this stored
    // value.
    if (on) windowed_ = placement();
    if (SDL_SetWindowFullscreen(native_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("fullscreen: ") + SDL_GetError());
        return;
    }
    if (!on && windowed_) {
        SDL_SetWindowSize(native_->window, windowed_->width, windowed_->height);
        SDL_SetWindowPosition(native_->window, windowed_->x, windowed_->y);
    }
    UpdateLayout();
    Log::Info(on ? "fullscreen on" : "fullscreen off");
}

// In fullscreen, SDL would report the size of the display, so the placement remembered by
// SetFullscreen is returned instead.
std::optional<WindowPlacement> RenderSystem::placement() const {
    if (!native_->window) return std::nullopt;
    if (fullscreen()) return windowed_;
    WindowPlacement p;
    SDL_GetWindowPosition(native_->window, &p.x, &p.y);
    SDL_GetWindowSize(native_->window, &p.width, &p.height);
    return p;
}

RenderSystem* RenderSystem::Current() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->GetSystem<RenderSystem>() : nullptr;
}

RenderSystem::~RenderSystem() {
    // Teardown runs from user to owner: the context draws with the renderer, and the renderer
    // belongs to the window.
    context_.reset();
    if (native_->renderer) SDL_DestroyRenderer(native_->renderer);
    if (native_->window) SDL_DestroyWindow(native_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Gives an empty string when there is no renderer or SDL cannot describe it.
std::string RenderSystem::rendererName() const {
    SDL_RendererInfo info;
    if (!native_->renderer || SDL_GetRendererInfo(native_->renderer, &info) != 0) return {};
    return info.name;
}

void RenderSystem::UpdateLayout() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(native_->renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        native_->screenArea = {0, 0, 0, 0};
        return;
    }
    const SDL_Rect area = ScreenFit::AreaIn(w, h);
    // Only the size is compared, so a screen that merely shifts between its bars is not logged.
    const bool resized = area.w != native_->screenArea.w || area.h != native_->screenArea.h;
    // Also true after a collapse to zero, so a window coming back from that is not logged as
    // resized.
    const bool first = native_->screenArea.w <= 0 || native_->screenArea.h <= 0;
    native_->screenArea = area;
    // A collapsed window keeps the last real size, so code dividing by the screen size is safe.
    if (area.w <= 0 || area.h <= 0) return;
    Screen::SetSize(area.w, area.h);
    if (resized && !first) {
        Log::Info("screen " + std::to_string(area.w) + "x" + std::to_string(area.h) + " in a " +
                  std::to_string(w) + "x" + std::to_string(h) + " window");
    }
}

// Callers must have checked the renderer, because context_ exists only with one. The layout is
// refreshed here too, so a new drawable size is picked up even before its event arrives.
void RenderSystem::RenderFrame() {
    UpdateLayout();
    RenderContext& context = *context_;
    context.native().screenArea = native_->screenArea;
    context.native().outputFormat = SDL_GetWindowPixelFormat(native_->window);
    context.BeginFrame();
    // The bars are black; when there are none and the first camera paints the whole screen, a
    // black pass under it would be drawn over before anyone saw it.
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(native_->renderer, &outputW, &outputH);
    const std::vector<Camera*>& cameras = Camera::allCameras();
    const bool screenIsOutput = native_->screenArea.x == 0 && native_->screenArea.y == 0 &&
                                native_->screenArea.w == outputW && native_->screenArea.h == outputH;
    // Only the front camera counts, because it paints before the others. A near match just costs
    // one extra clear.
    const bool firstCameraPaintsAll =
        !cameras.empty() && cameras.front()->clearFlags() == CameraClearFlags::SolidColor &&
        cameras.front()->pixelRect() == Rect(0, 0, static_cast<float>(outputW), static_cast<float>(outputH));
    if (!screenIsOutput || !firstCameraPaintsAll) context.ClearOutput(Color::black());
    if (native_->screenArea.w <= 0 || native_->screenArea.h <= 0) {
        // BeginFrame has already run, so even a frame with no screen to draw on is closed with
        // EndFrame.
        context.EndFrame();
        return;
    }

    std::vector<Renderer*> drawn;
    for (Camera* camera : cameras) {
        Rect viewport = camera->pixelRect();
        // The background is painted before the mask is looked at, so a camera with a mask of 0
        // still clears its viewport.
        if (camera->clearFlags() == CameraClearFlags::SolidColor)
            context.ReplaceRect(viewport, camera->backgroundColor());
        if (camera->cullingMask() == 0) continue;
        drawn.clear();
        for (Renderer* renderer : Renderer::all()) {
            if (!renderer->isActiveAndEnabled()) continue;
            int layer = renderer->gameObject().layer();
            // Layer 9 is tested against bit 9 of the mask. A layer outside 0 to 31 has no bit, so
            // it skips the test, which also keeps the shift within the width of the mask, and is
            // drawn.
            if (layer >= 0 && layer < 32 && !(camera->cullingMask() & (1u << layer))) continue;
            drawn.push_back(renderer);
        }
        // The sorting layer decides first and the order only within it. The sort is stable, so
        // equal renderers keep their order in Renderer::all() and the later one ends up on top.
        std::stable_sort(drawn.begin(), drawn.end(), [](const Renderer* l, const Renderer* r) {
            if (l->sortingLayerID() != r->sortingLayerID()) return l->sortingLayerID() < r->sortingLayerID();
            return l->sortingOrder() < r->sortingOrder();
        });
        context.setCamera(camera);
        context.PushClip(viewport);
        for (Renderer* renderer : drawn) renderer->Render(context);
        context.PopClip();
    }

    // The loop leaves the last camera set, so the main one is put back for the overlays.
    context.setCamera(Camera::main());
    if (Runtime* runtime = Runtime::TryCurrent()) {
        std::vector<Behaviour*> overlays;
        for (Behaviour* behaviour : runtime->RunningBehaviours()) {
            if (behaviour->DrawsOverlay()) overlays.push_back(behaviour);
        }
        // Lower orders are drawn first and end up underneath; equal ones keep the order in which
        // the runtime lists them.
        std::stable_sort(overlays.begin(), overlays.end(), [](const Behaviour* l, const Behaviour* r) {
            return l->OverlayOrder() < r->OverlayOrder();
        });
        for (Behaviour* overlay : overlays) overlay->OnDrawOverlay(context);
        TopLayers::DrawAll(context);
    }
    context.EndFrame();
}

void RenderSystem::Draw() {
    if (!native_->renderer) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    RenderFrame();
    SDL_RenderPresent(native_->renderer);
    // Copied before the time is filled in, because the copy replaces the whole struct. The
    // captures never write lastDraw_, so it goes on describing the last presented frame.
    lastDraw_ = context_->lastFrameStats();
    lastDraw_.seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    if (!native_->renderer) {
        Log::Error("No renderer for a screenshot: " + path);
        return false;
    }
    // Drawn again because the contents of the back buffer cannot be relied on after a present.
    RenderFrame();
    SDL_Surface* pixels = ReadRenderPixels(native_->renderer, native_->screenArea);
    bool saved = pixels && SavePng(pixels, path);
    if (!pixels) Log::Error("Nothing to capture for " + path);
    // SDL_FreeSurface accepts null, so the failed capture needs no branch of its own.
    SDL_FreeSurface(pixels);
    return saved;
}

std::shared_ptr<Texture> RenderSystem::CaptureScreen() {
    if (!native_->renderer) {
        Log::Error("No renderer for a screen capture");
        return nullptr;
    }
    RenderFrame();
    SDL_Surface* pixels = ReadRenderPixels(native_->renderer, native_->screenArea);
    if (!pixels) {
        Log::Error("Nothing to capture from the screen");
        return nullptr;
    }
    // The surface passes to the texture here, so unlike in SaveScreenshot it is not freed.
    return std::make_shared<Texture>(std::make_unique<Texture::Native>(pixels), "ScreenCapture");
}

void HandleWindowEvent(RenderSystem& system, const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SDL can send both events for one resize. Running UpdateLayout twice does no harm, as it
        // works from the current output size and not from the event.
        case SDL_WINDOWEVENT_RESIZED:
            if (system.native().renderer) system.UpdateLayout();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            system.Draw();
            break;
        default:
            break;
    }
}

// With a 270 by 480 window on a 540 by 960 drawable used whole, window point (135, 120) scales to
// (270, 240) and comes out as (270, 960 - 240) = (270, 720). Points over the bars give values
// outside the screen, such as a negative x.
Vector2 RenderSystem::WindowToScreen(int windowX, int windowY) const {
    if (!native_->window || !native_->renderer)
        return {static_cast<float>(windowX), static_cast<float>(windowY)};
    int windowW = 0, windowH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(native_->window, &windowW, &windowH);
    SDL_GetRendererOutputSize(native_->renderer, &outW, &outH);
    // A collapsed window has no size to divide by, so the scale falls back to 1.
    float sx = windowW > 0 ? static_cast<float>(outW) / windowW : 1.0f;
    float sy = windowH > 0 ? static_cast<float>(outH) / windowH : 1.0f;
    float px = static_cast<float>(windowX) * sx;
    float py = static_cast<float>(windowY) * sy;
    return {px - static_cast<float>(native_->screenArea.x),
            static_cast<float>(native_->screenArea.y + native_->screenArea.h) - py};
}

}  // namespace engine
