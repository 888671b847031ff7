#pragma once

// PNG from the renderer's own pixels, for engine sources only.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/png_encoder.hpp"

namespace engine {

bool SavePng(SDL_Surface* surface, const std::string& path);
std::vector<uint8_t> EncodePng(SDL_Surface* surface);
// The renderer's current output inside `area` (top-left origin) as an RGBA32 surface, or null.
// The caller frees it.
SDL_Surface* ReadRenderPixels(SDL_Renderer* renderer, SDL_Rect area);

}  // namespace engine
