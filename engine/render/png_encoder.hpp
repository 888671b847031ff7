#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture;

// PNG files and bytes from pixels: screenshots, share cards, stage previews.
bool SavePng(SDL_Surface* surface, const std::string& path);
std::vector<uint8_t> EncodePng(SDL_Surface* surface);
bool SavePng(const Texture& texture, const std::string& path);
std::vector<uint8_t> EncodePng(const Texture& texture);
// The renderer's current output inside `area` (top-left origin) as an RGBA32 surface, or null.
// The caller frees it.
SDL_Surface* ReadRenderPixels(SDL_Renderer* renderer, SDL_Rect area);

}  // namespace engine
