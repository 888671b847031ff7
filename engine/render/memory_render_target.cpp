/*
 * Draws in software into an SDL surface and reads single pixels back. The constructor makes
 * surface, renderer and context in turn; if one of the first two fails there is no context, Clear
 * does nothing and At returns transparent black.
 */
#include "engine/render/memory_render_target.hpp"

#include <SDL.h>

#include "engine/render/render_context_native.hpp"

namespace engine {

struct MemoryRenderTarget::Native {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

MemoryRenderTarget::MemoryRenderTarget(int width, int height)
    : width_(width), height_(height), native_(std::make_unique<Native>()) {
    native_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (native_->surface) native_->renderer = SDL_CreateSoftwareRenderer(native_->surface);
    if (!native_->renderer) return;
    context_ =
        std::make_unique<RenderContext>(RenderContext::Native{native_->renderer, {0, 0, width, height}});
    Clear();
}

MemoryRenderTarget::~MemoryRenderTarget() {
    // The context was given the renderer, and the renderer draws into the surface, so they go in
    // reverse order of creation.
    context_.reset();
    if (native_->renderer) SDL_DestroyRenderer(native_->renderer);
    if (native_->surface) SDL_FreeSurface(native_->surface);
}

void MemoryRenderTarget::Clear(Color32 color) {
    if (!context_) return;
    context_->Flush();
    SDL_SetRenderDrawColor(native_->renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(native_->renderer);
}

Color32 MemoryRenderTarget::At(int x, int y) {
    if (!context_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    context_->Flush();
    // The context's flush only hands draws to SDL, which may queue them; this makes SDL carry them
    // out before the pixels are read.
    SDL_RenderFlush(native_->renderer);
    const SDL_Surface* s = native_->surface;
    // Surface rows run from the top: at height 100, y = 0 reads row 99. RGBA32 stores the bytes as
    // R, G, B, A.
    const auto* p = static_cast<const Uint8*>(s->pixels) + (height_ - 1 - y) * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool MemoryRenderTarget::Lit(int x, int y) {
    Color32 c = At(x, y);
    return c.r + c.g + c.b > 0;
}

}  // namespace engine
