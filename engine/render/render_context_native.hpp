#pragma once

// The renderer under a RenderContext, for engine sources only.

#include <SDL.h>

#include "engine/math/vector.hpp"
#include "engine/render/render_context.hpp"

namespace engine {

struct RenderContext::Native {
    SDL_Renderer* renderer = nullptr;
    // Where the game's screen lies in the renderer's output (top-left origin).
    SDL_Rect screenArea{0, 0, 0, 0};
    // The output's pixel format, which kept layers share.
    Uint32 outputFormat = SDL_PIXELFORMAT_ARGB8888;

    // Screen pixels (lower-left origin) to the renderer's output.
    SDL_FPoint ToOutput(Vector2 screen) const {
        return {static_cast<float>(screenArea.x) + screen.x,
                static_cast<float>(screenArea.y + screenArea.h) - screen.y};
    }
};

}  // namespace engine
