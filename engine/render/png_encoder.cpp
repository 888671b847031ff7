/*
 * Turns SDL surfaces into PNG files or PNG bytes, and copies a renderer's pixels into a new
 * surface that can be fed to either. The Texture overloads forward the native surface, so a null
 * surface is handled by the surface overloads. Failures come back as false, an empty vector or
 * null.
 */
#include "engine/render/png_encoder_native.hpp"

#include <SDL_image.h>

#include "engine/core/log.hpp"
#include "engine/render/texture_native.hpp"

namespace engine {

bool SavePng(SDL_Surface* surface, const std::string& path) {
    if (!surface || IMG_SavePNG(surface, path.c_str()) != 0) {
        Log::Error("Could not write PNG " + path + ": " + (surface ? IMG_GetError() : "no pixels"));
        return false;
    }
    return true;
}

std::vector<uint8_t> EncodePng(SDL_Surface* surface) {
    std::vector<uint8_t> bytes;
    if (!surface) return bytes;
    // SDL has no growable memory stream: size the buffer for the worst case (stored, uncompressed
    // blocks plus a filter byte per row and the headers) and trim it to what was written.
    size_t raw = static_cast<size_t>(surface->w) * surface->h * 4;
    // A 100 by 50 surface has 20000 raw bytes and gets 20000 + 200 + 50 + 4096 = 24346.
    size_t capacity = raw + raw / 100 + surface->h + 4096;
    bytes.resize(capacity);
    SDL_RWops* memory = SDL_RWFromMem(bytes.data(), static_cast<int>(capacity));
    // The 0 leaves the stream open after the write, because its position is still needed below;
    // both paths close it here.
    if (!memory || IMG_SavePNG_RW(surface, memory, 0) != 0) {
        Log::Error(std::string("Could not encode PNG: ") + IMG_GetError());
        if (memory) SDL_RWclose(memory);
        return {};
    }
    // The stream started at 0, so its position is the encoded length. It must be read before the
    // close.
    Sint64 written = SDL_RWtell(memory);
    SDL_RWclose(memory);
    bytes.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return bytes;
}

bool SavePng(const Texture& texture, const std::string& path) {
    return SavePng(texture.native().surface, path);
}

std::vector<uint8_t> EncodePng(const Texture& texture) {
    return EncodePng(texture.native().surface);
}

SDL_Surface* ReadRenderPixels(SDL_Renderer* renderer, SDL_Rect area) {
    if (!renderer || area.w <= 0 || area.h <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
        Log::Error(std::string("SDL_RenderReadPixels: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace engine
