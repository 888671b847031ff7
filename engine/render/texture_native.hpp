#pragma once

// The renderer's side of a texture, for engine sources only: game code sees Texture alone.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/texture.hpp"

namespace engine {

struct Texture::Native {
    // Takes ownership of the surface and converts it to RGBA32; a null one becomes one clear pixel.
    explicit Native(SDL_Surface* surface);
    ~Native();
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    // RGBA32 pixels, rows from the top. Whoever writes them sets `dirty`.
    SDL_Surface* surface = nullptr;
    bool dirty = false;
    SDL_Renderer* boundRenderer = nullptr;
    SDL_Texture* copy = nullptr;
    // Halved copies for drawing far smaller than the pixels: [0] is half size, [1] a quarter.
    // Made on first use; any of them may be null until then.
    std::vector<SDL_Texture*> reduced;
    bool refused = false;
    // Unique to this texture in the process, and counted up whenever what the renderer copies
    // show changes (pixels uploaded, filtering changed): drawn pictures that were kept compare
    // these to know they still hold.
    uint64_t serial = 0;
    unsigned revision = 0;
};

// The renderer copy, created on first use. Null if the renderer refuses it (logged once).
// `minification` is how many texels a drawn pixel spans: past about 1.5 a halved copy is bound
// instead, so that every texel still counts (the smooth edges of the art survive being drawn
// small, on renderers that sample the nearest texel as on those that blend four).
SDL_Texture* BindTexture(Texture& texture, SDL_Renderer* renderer, float minification = 1.0f);
// Drops every renderer copy made on this renderer; needed before the renderer is destroyed.
void ReleaseRendererCopies(SDL_Renderer* renderer);

}  // namespace engine
