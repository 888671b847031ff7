#pragma once

// The window and renderer under a RenderSystem, for engine sources only.

#include <SDL.h>

#include "engine/render/render_system.hpp"

namespace engine {

struct RenderSystem::Native {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Where the game's screen lies in the drawable, in render coordinates (top-left origin).
    SDL_Rect screenArea{0, 0, 0, 0};
};

// Reacts to size changes and exposure; other events are ignored.
void HandleWindowEvent(RenderSystem& system, const SDL_Event& event);

}  // namespace engine
