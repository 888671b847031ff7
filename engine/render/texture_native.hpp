#pragma once

// The renderer's side of a texture, for engine sources only: game code sees Texture alone.

#include <SDL.h>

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
    bool refused = false;
};

// The renderer copy, created on first use. Null if the renderer refuses it (logged once).
SDL_Texture* BindTexture(Texture& texture, SDL_Renderer* renderer);
// Drops every renderer copy made on this renderer; needed before the renderer is destroyed.
void ReleaseRendererCopies(SDL_Renderer* renderer);

}  // namespace engine
