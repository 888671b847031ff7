#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/math/color32.hpp"

namespace engine {

// Pixels kept on the CPU (so sizes and regions are known without a window) with a copy on the
// renderer made when first drawn. Loaded by name from the content folder and cached; a file that
// is missing or unreadable gives a log line and the magenta/black placeholder, never a failure.
class Texture {
public:
    enum class FilterMode { Point, Bilinear };
    // The pixels and the renderer copy as the renderer holds them; its definition is the
    // engine's own (texture_native.hpp).
    struct Native;

    // Pixels row by row from the top; any other count than width × height gives one clear pixel
    // and a log line.
    Texture(int width, int height, std::span<const Color32> pixels, std::string name);
    Texture(std::unique_ptr<Native> native, std::string name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A name relative to the content root (Resources) ("Sprites/wood.svg"), or an absolute path.
    static std::shared_ptr<Texture> Load(const std::string& name);
    // A shared checker texture for anything that failed to load.
    static std::shared_ptr<Texture> Placeholder();
    // Forgets cached files; live textures stay valid for their holders.
    static void ClearCache();
    // This runtime's loads read no file and give the placeholder, silently: for runs that only
    // simulate (the stage checks and the solver), where decoding the art would cost most of the time.
    static void SetFilesRead(bool read);

    int width() const;
    int height() const;
    const std::string& name() const { return name_; }
    bool isPlaceholder() const { return placeholder_; }
    FilterMode filterMode() const { return filter_; }
    void setFilterMode(FilterMode mode);

    // Rows from the top. Outside the texture a read is clear and a write does nothing.
    Color32 GetPixel(int x, int y) const;
    // The renderer copy follows at the next draw.
    void SetPixel(int x, int y, Color32 color);

    Native& native() const { return *native_; }

private:
    friend std::shared_ptr<Texture> MakePlaceholderTexture();

    std::unique_ptr<Native> native_;
    std::string name_;
    bool placeholder_ = false;
    FilterMode filter_ = FilterMode::Bilinear;
};

}  // namespace engine
