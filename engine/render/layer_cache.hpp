#pragma once

#include <SDL.h>

#include <cstddef>
#include <span>

#include "engine/render/frame_draw_stats.hpp"
#include "engine/render/geometry_batch.hpp"
#include "engine/render/scaled_copies.hpp"

namespace engine {

// Keeps the bottom of the picture that stays the same from one frame to the next (the paper, the
// objects at rest, a panel that waits) in a texture of the output's size, and draws that texture
// instead of the commands while they stay the same. Only a bottom run is kept, so whatever is
// drawn over a changing part is drawn afresh and lands on the picture exactly as before.
class LayerCache {
public:
    LayerCache() = default;
    ~LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    // Draws `frame` on the renderer's output; `previous` is the frame before it. `format` is the
    // output's pixel format, which the kept texture shares so that blending into it matches
    // blending into the output.
    FrameDrawStats Draw(SDL_Renderer* renderer, Uint32 format, std::span<const DrawCommand> frame,
                        std::span<const DrawCommand> previous);
    // Forgets the kept picture (the renderer is going).
    void Drop();

private:
    bool EnsureTexture(SDL_Renderer* renderer, Uint32 format, int w, int h);
    void Submit(SDL_Renderer* renderer, const DrawCommand& command);

    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    // The frame's first cached_ commands are in texture_; 0 when nothing is kept.
    size_t cached_ = 0;
    // How many commands the last frame had in common with the one before it.
    size_t lastStable_ = 0;
    bool unavailable_ = false;
    // Whether the renderer scales in software, where scaled copies pay.
    int software_ = -1;
    ScaledCopies scaled_;
};

}  // namespace engine
