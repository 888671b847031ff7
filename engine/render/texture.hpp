#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace engine {

// Pixels kept on the CPU (so sizes and regions are known without a window) with a copy on the
// renderer made when first drawn. Loaded by name from the content folder and cached; a file that
// is missing or unreadable gives a log line and the magenta/black placeholder, never a failure.
class Texture {
public:
    enum class FilterMode { Point, Bilinear };

    // Takes ownership of the surface (converted to RGBA32).
    Texture(SDL_Surface* surface, std::string name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A name relative to the content root (Resources) ("Sprites/wood.svg"), or an absolute path.
    static std::shared_ptr<Texture> Load(const std::string& name);
    // A shared checker texture for anything that failed to load.
    static std::shared_ptr<Texture> Placeholder();
    // Forgets cached files; live textures stay valid for their holders.
    static void ClearCache();
    // Drops every renderer copy made on this renderer; needed before the renderer is destroyed.
    static void ReleaseRendererCopies(SDL_Renderer* renderer);

    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    const std::string& name() const { return name_; }
    bool isPlaceholder() const { return placeholder_; }
    // RGBA32 pixels, rows from the top.
    SDL_Surface* surface() const { return surface_; }
    FilterMode filterMode() const { return filter_; }
    void setFilterMode(FilterMode mode);

    // The renderer copy, created on first use. Null if the renderer refuses it (logged once).
    SDL_Texture* Bind(SDL_Renderer* renderer);
    // Call after changing surface() pixels so the renderer copy is refreshed.
    void MarkPixelsChanged() { dirty_ = true; }

private:
    friend std::shared_ptr<Texture> MakePlaceholderTexture();

    SDL_Surface* surface_ = nullptr;
    std::string name_;
    bool placeholder_ = false;
    FilterMode filter_ = FilterMode::Bilinear;
    SDL_Renderer* boundRenderer_ = nullptr;
    SDL_Texture* copy_ = nullptr;
    bool dirty_ = false;
    bool refused_ = false;
};

}  // namespace engine
