#include "engine/render/texture.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
namespace {

// Every live texture of the process, so a renderer that goes can take back its copies.
// Never destroyed: textures held by other statics leave it from their destructors at exit, in
// whatever order those statics go. Textures of runtimes on other threads share it.
struct LiveTextures {
    std::mutex mutex;
    std::vector<Texture*> all;
};

LiveTextures& Live() {
    static auto* textures = new LiveTextures;
    return *textures;
}

// Loaded files and the placeholder belong to one runtime: a texture's renderer copy is made for
// that runtime's renderer, so two runtimes must not share one.
struct TextureCache {
    std::map<std::string, std::shared_ptr<Texture>> byName;
    std::shared_ptr<Texture> placeholder;
};

TextureCache& Cache() {
    return RuntimeLocal<TextureCache>();
}

SDL_Surface* ToRgba(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return converted;
}

SDL_Surface* CheckerSurface() {
    constexpr int kSize = 64;
    constexpr int kCell = 8;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kSize; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kSize; ++x) {
            bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            row[x] = magenta ? SDL_MapRGBA(surface->format, 255, 0, 255, 255)
                             : SDL_MapRGBA(surface->format, 0, 0, 0, 255);
        }
    }
    return surface;
}

}  // namespace

std::shared_ptr<Texture> MakePlaceholderTexture() {
    auto texture = std::make_shared<Texture>(CheckerSurface(), "Placeholder");
    texture->placeholder_ = true;
    texture->filter_ = Texture::FilterMode::Point;
    return texture;
}

Texture::Texture(SDL_Surface* surface, std::string name) : surface_(ToRgba(surface)), name_(std::move(name)) {
    if (!surface_) surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    std::lock_guard lock(Live().mutex);
    Live().all.push_back(this);
}

Texture::~Texture() {
    {
        std::lock_guard lock(Live().mutex);
        std::erase(Live().all, this);
    }
    if (copy_) SDL_DestroyTexture(copy_);
    SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::Placeholder() {
    auto& placeholder = Cache().placeholder;
    if (!placeholder) placeholder = MakePlaceholderTexture();
    return placeholder;
}

std::shared_ptr<Texture> Texture::Load(const std::string& name) {
    auto& cache = Cache().byName;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string path = Resources::ContentPath(name);
    std::shared_ptr<Texture> texture;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        Log::Warning("Texture not found: " + name);
        texture = Placeholder();
    } else if (SDL_Surface* surface = IMG_Load(path.c_str())) {
        texture = std::make_shared<Texture>(surface, name);
    } else {
        Log::Warning("Texture unreadable: " + name + " (" + IMG_GetError() + ")");
        texture = Placeholder();
    }
    // A failed name keeps the placeholder, so a broken file is reported once, not every load.
    cache[name] = texture;
    return texture;
}

void Texture::ClearCache() {
    Cache().byName.clear();
}

void Texture::ReleaseRendererCopies(SDL_Renderer* renderer) {
    std::lock_guard lock(Live().mutex);
    for (Texture* texture : Live().all) {
        if (texture->boundRenderer_ != renderer) continue;
        if (texture->copy_) SDL_DestroyTexture(texture->copy_);
        texture->copy_ = nullptr;
        texture->boundRenderer_ = nullptr;
        texture->refused_ = false;
    }
}

void Texture::setFilterMode(FilterMode mode) {
    filter_ = mode;
    if (copy_)
        SDL_SetTextureScaleMode(copy_,
                                mode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

SDL_Texture* Texture::Bind(SDL_Renderer* renderer) {
    if (boundRenderer_ != renderer) {
        if (copy_) SDL_DestroyTexture(copy_);
        copy_ = nullptr;
        refused_ = false;
        boundRenderer_ = renderer;
    }
    if (refused_) return nullptr;
    if (!copy_) {
        copy_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, surface_->w,
                                  surface_->h);
        if (!copy_) {
            Log::Error("Texture refused by the renderer: " + name_ + " (" + SDL_GetError() + ")");
            refused_ = true;
            return nullptr;
        }
        SDL_SetTextureBlendMode(copy_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(copy_,
                                filter_ == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        dirty_ = true;
    }
    if (dirty_) {
        SDL_UpdateTexture(copy_, nullptr, surface_->pixels, surface_->pitch);
        dirty_ = false;
    }
    return copy_;
}

}  // namespace engine
