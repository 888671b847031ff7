#pragma once

#include <SDL.h>

#include <memory>

#include "engine/render/render_context.hpp"

namespace engine {

// A software renderer drawing into memory, cleared to black, for tests that read back what was
// drawn. Pixels are read by screen position (lower-left origin) after pending draws are sent.
class MemoryRenderTarget {
public:
    MemoryRenderTarget(int width, int height)
        : width_(width),
          height_(height),
          surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
        if (!renderer_) return;
        context_ = std::make_unique<RenderContext>(renderer_, SDL_Rect{0, 0, width, height});
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    ~MemoryRenderTarget() {
        context_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    MemoryRenderTarget(const MemoryRenderTarget&) = delete;
    MemoryRenderTarget& operator=(const MemoryRenderTarget&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() { return renderer_; }
    RenderContext& context() { return *context_; }

    SDL_Color At(int x, int y) {
        context_->Flush();
        SDL_RenderFlush(renderer_);
        auto* p = static_cast<Uint8*>(surface_->pixels) + (height_ - 1 - y) * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    bool Lit(int x, int y) {
        SDL_Color c = At(x, y);
        return c.r + c.g + c.b > 0;
    }

private:
    int width_;
    int height_;
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<RenderContext> context_;
};

}  // namespace engine
