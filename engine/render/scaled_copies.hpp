#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/geometry_batch.hpp"

namespace engine {

// Copies of texture regions already scaled to the size they are drawn at, for renderers that
// scale in software: such a renderer scales a texture into a temporary picture on every draw,
// and a copy made once in the same way turns each later draw into a plain 1:1 copy that costs a
// fraction of it and clips to the pixel. Only a few sizes per region are kept, the least recently
// drawn going first, so something that keeps changing size costs no more than before.
class ScaledCopies {
public:
    ScaledCopies() = default;
    ~ScaledCopies();
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    // Submits a command, each of its textured quads that is upright and one colour drawn from a
    // scaled copy; anything else as triangles.
    void Submit(SDL_Renderer* renderer, const DrawCommand& command);
    // Forgets every copy (the renderer is going).
    void Drop();

private:
    struct Copy {
        SDL_Texture* source = nullptr;
        uint64_t serial = 0;
        unsigned revision = 0;
        SDL_Rect region{};
        int width = 0;
        int height = 0;
        SDL_Texture* scaled = nullptr;
        uint64_t lastUse = 0;
    };
    SDL_Texture* Find(SDL_Renderer* renderer, const DrawCommand& command, SDL_Rect region, int w, int h);

    std::vector<Copy> copies_;
    uint64_t uses_ = 0;
    long pixels_ = 0;
};

}  // namespace engine
