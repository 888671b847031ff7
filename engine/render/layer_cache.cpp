#include "engine/render/layer_cache.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// A kept picture costs one opaque copy of the output a frame: worth it once the commands it
// stands for cover more than about half the output.
constexpr double kWorthKeeping = 0.5;

size_t CommonRun(std::span<const DrawCommand> a, std::span<const DrawCommand> b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n].SameAs(b[n])) ++n;
    return n;
}

}  // namespace

LayerCache::~LayerCache() {
    Drop();
}

void LayerCache::Submit(SDL_Renderer* renderer, const DrawCommand& command) {
    if (software_ < 0) {
        SDL_RendererInfo info;
        software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) ? 1 : 0;
    }
    if (software_) {
        scaled_.Submit(renderer, command);
    } else {
        GeometryBatch::Submit(renderer, command);
    }
}

void LayerCache::Drop() {
    scaled_.Drop();
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    width_ = height_ = 0;
    cached_ = 0;
}

bool LayerCache::EnsureTexture(SDL_Renderer* renderer, Uint32 format, int w, int h) {
    if (texture_ && width_ == w && height_ == h) return true;
    Drop();
    if (unavailable_) return false;
    texture_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!texture_)
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!texture_) {
        // Drawing every command each frame is slower, never wrong.
        Log::Warning(std::string("no texture to keep still layers in: ") + SDL_GetError());
        unavailable_ = true;
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    width_ = w;
    height_ = h;
    return true;
}

FrameDrawStats LayerCache::Draw(SDL_Renderer* renderer, Uint32 format, std::span<const DrawCommand> frame,
                                std::span<const DrawCommand> previous) {
    FrameDrawStats stats;
    stats.commands = static_cast<int>(frame.size());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const size_t stable = CommonRun(frame, previous);
    // What is kept matched the last frame's bottom, so it still holds while that bottom does.
    if (stable < cached_ || w != width_ || h != height_) cached_ = 0;
    // Grown only over a bottom that stayed the same for three frames, so a part that changes
    // every other frame does not have the picture made again each frame.
    const bool settled = lastStable_ >= stable;
    lastStable_ = stable;
    if (stable > cached_ && settled) {
        double pixels = 0.0;
        for (size_t i = 0; i < stable; ++i) pixels += frame[i].pixels;
        if (pixels >= kWorthKeeping * w * h && EnsureTexture(renderer, format, w, h) &&
            SDL_SetRenderTarget(renderer, texture_) == 0) {
            for (size_t i = 0; i < stable; ++i) {
                Submit(renderer, frame[i]);
                ++stats.drawCalls;
                stats.pixels += frame[i].pixels;
            }
            SDL_SetRenderTarget(renderer, nullptr);
            cached_ = stable;
        }
    }
    size_t first = 0;
    if (cached_ > 0) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderCopy(renderer, texture_, nullptr, nullptr);
        ++stats.drawCalls;
        stats.pixels += static_cast<double>(w) * h;
        first = cached_;
    }
    for (size_t i = first; i < frame.size(); ++i) {
        Submit(renderer, frame[i]);
        ++stats.drawCalls;
        stats.pixels += frame[i].pixels;
    }
    stats.cachedCommands = static_cast<int>(cached_);
    return stats;
}

}  // namespace engine
