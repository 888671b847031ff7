/*
 * Keeps a texture's pixels in an RGBA32 surface on the CPU and uploads them to an SDL renderer
 * when they are first bound. Load goes from the runtime's name cache to the disk and falls back on
 * a shared placeholder. SetPixel writes the surface and marks it dirty, and the next BindTexture
 * brings the renderer's copy up to date. Textures drawn small get halved copies, built on demand
 * from the CPU pixels. Each texture enters a process-wide list when constructed, through which
 * ReleaseRendererCopies finds the copies to destroy.
 */
#include "engine/render/texture.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/texture_native.hpp"

namespace engine {
namespace {

// Every live texture of the process, so a renderer that goes can take back its copies.
// Never destroyed: textures held by other statics leave it from their destructors at exit, in
// whatever order those statics go. Textures of runtimes on other threads share it.
struct LiveTextures {
    // Held while `all` is changed or walked, since textures of several threads meet in it.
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
    // Load tests this before it looks up the name, so files already cached are bypassed too.
    bool skipFiles = false;
};

TextureCache& Cache() {
    return RuntimeLocal<TextureCache>();
}

// Consumes its argument: the original is freed once converted, and the result belongs to the
// caller. A null input or a failed conversion ends in a new 1x1 surface, which SDL fills with
// zeros. The pixel code below relies on this format's byte order, R, G, B, A on every platform.
SDL_Surface* ToRgba(SDL_Surface* surface) {
    if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    return surface ? surface : SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
}

// Returns null for a bad size or count, which ToRgba then turns into one clear pixel. The sign
// tests come first because a negative int cast to size_t becomes a huge number.
SDL_Surface* SurfaceFromPixels(int width, int height, std::span<const Color32> pixels,
                               const std::string& name) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        Log::Error("Texture " + name + ": " + std::to_string(pixels.size()) + " pixels for " +
                   std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    static_assert(sizeof(Color32) == 4, "a pixel is the four bytes of RGBA32");
    // Copied row by row because the surface's pitch may exceed width * 4 bytes, while the input
    // rows are packed tight.
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch, pixels.data() + y * width,
                    static_cast<size_t>(width) * sizeof(Color32));
    }
    return surface;
}

SDL_ScaleMode ScaleModeOf(Texture::FilterMode mode) {
    return mode == Texture::FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

SDL_Surface* CheckerSurface() {
    constexpr int kSize = 64;
    constexpr int kCell = 8;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kSize; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kSize; ++x) {
            // Cells alternate by the parity of column plus row: (0, 0) gives 0, magenta; (8, 0)
            // gives 1, black; (8, 8) gives 2, magenta.
            bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            row[x] = magenta ? SDL_MapRGBA(surface->format, 255, 0, 255, 255)
                             : SDL_MapRGBA(surface->format, 0, 0, 0, 255);
        }
    }
    return surface;
}

// Each pixel the average of a 2 x 2 block, weighted by alpha so that clear pixels lend no colour
// to the edge of the art (no dark fringe around it). An odd last row or column repeats.
SDL_Surface* Halve(const SDL_Surface* source) {
    const int w = std::max(1, source->w / 2), h = std::max(1, source->h / 2);
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!half) return nullptr;
    auto at = [source](int x, int y) {
        x = std::min(x, source->w - 1);
        y = std::min(y, source->h - 1);
        return static_cast<const Uint8*>(source->pixels) + y * source->pitch + x * 4;
    };
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<Uint8*>(half->pixels) + y * half->pitch;
        for (int x = 0; x < w; ++x) {
            // One opaque red pixel among three clear ones sums to r = 255 * 255 and a = 255, so
            // red stays 255 while alpha becomes (255 + 2) / 4 = 64.
            unsigned r = 0, g = 0, b = 0, a = 0;
            for (const Uint8* p :
                 {at(2 * x, 2 * y), at(2 * x + 1, 2 * y), at(2 * x, 2 * y + 1), at(2 * x + 1, 2 * y + 1)}) {
                r += p[0] * p[3];
                g += p[1] * p[3];
                b += p[2] * p[3];
                a += p[3];
            }
            Uint8* out = row + x * 4;
            // Four clear pixels sum to zero alpha, which must not be divided by.
            out[0] = static_cast<Uint8>(a ? r / a : 0);
            out[1] = static_cast<Uint8>(a ? g / a : 0);
            out[2] = static_cast<Uint8>(a ? b / a : 0);
            out[3] = static_cast<Uint8>((a + 2) / 4);
        }
    }
    return half;
}

SDL_Texture* UploadCopy(Texture& texture, SDL_Renderer* renderer, SDL_Surface* pixels) {
    SDL_Texture* copy =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h);
    if (!copy) return nullptr;
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(copy, ScaleModeOf(texture.filterMode()));
    SDL_UpdateTexture(copy, nullptr, pixels->pixels, pixels->pitch);
    return copy;
}

void DropReduced(Texture::Native& native) {
    for (SDL_Texture* reduced : native.reduced) {
        if (reduced) SDL_DestroyTexture(reduced);
    }
    native.reduced.clear();
}

// How many halvings bring a drawn pixel back to about one texel; none for point-filtered
// textures, whose blocky look is meant.
int ReductionFor(const Texture& texture, float minification) {
    // Written as !(x > 1.5f) so that a NaN also means no reduction.
    if (texture.filterMode() == Texture::FilterMode::Point || !(minification > 1.5f)) return 0;
    // Rounds to the nearest whole step: 1.6 gives 1, 3 gives 2 (its log2 is about 1.58), 4 gives
    // 2.
    int steps = static_cast<int>(std::lround(std::log2(minification)));
    int smallest = std::min(texture.width(), texture.height());
    // Stops before the shorter side would shrink to nothing: a side of 5 allows two steps, to 2
    // and then 1.
    int possible = 0;
    while (possible < steps && (smallest >> (possible + 1)) >= 1) ++possible;
    return possible;
}

void DropCopies(Texture::Native& native) {
    if (native.copy) SDL_DestroyTexture(native.copy);
    native.copy = nullptr;
    DropReduced(native);
}

}  // namespace

Texture::Native::Native(SDL_Surface* pixels) : surface(ToRgba(pixels)) {}

Texture::Native::~Native() {
    DropCopies(*this);
    SDL_FreeSurface(surface);
}

// A friend of Texture so that it can set the private flag. Point filtering keeps the cells sharp
// and also rules out halved copies.
std::shared_ptr<Texture> MakePlaceholderTexture() {
    auto texture =
        std::make_shared<Texture>(std::make_unique<Texture::Native>(CheckerSurface()), "Placeholder");
    texture->placeholder_ = true;
    texture->filter_ = Texture::FilterMode::Point;
    return texture;
}

Texture::Texture(int width, int height, std::span<const Color32> pixels, std::string name)
    : Texture(std::make_unique<Native>(SurfaceFromPixels(width, height, pixels, name)), std::move(name)) {}

// The pixel constructor delegates here, so this is the one place that registers a texture.
Texture::Texture(std::unique_ptr<Native> native, std::string name)
    : native_(std::move(native)), name_(std::move(name)) {
    std::lock_guard lock(Live().mutex);
    Live().all.push_back(this);
}

// The entry leaves the list before the members are destroyed, so ReleaseRendererCopies can't meet
// a texture whose native_ is gone.
Texture::~Texture() {
    std::lock_guard lock(Live().mutex);
    std::erase(Live().all, this);
}

int Texture::width() const {
    return native_->surface->w;
}

int Texture::height() const {
    return native_->surface->h;
}

Color32 Texture::GetPixel(int x, int y) const {
    const SDL_Surface* s = native_->surface;
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return {0, 0, 0, 0};
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel(int x, int y, Color32 color) {
    SDL_Surface* s = native_->surface;
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
    native_->dirty = true;
}

std::shared_ptr<Texture> Texture::Placeholder() {
    auto& placeholder = Cache().placeholder;
    if (!placeholder) placeholder = MakePlaceholderTexture();
    return placeholder;
}

void Texture::SetFilesRead(bool read) {
    Cache().skipFiles = !read;
}

std::shared_ptr<Texture> Texture::Load(const std::string& name) {
    // Returns before the cache is filled, so a name asked for in this mode is not left with the
    // placeholder once files are read again.
    if (Cache().skipFiles) return Placeholder();
    auto& cache = Cache().byName;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string path = Resources::ContentPath(name);
    std::shared_ptr<Texture> texture;
    std::error_code error;
    // The error_code overload answers false on failure instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) {
        Log::Warning("Texture not found: " + name);
        texture = Placeholder();
    } else if (SDL_Surface* surface = IMG_Load(path.c_str())) {
        texture = std::make_shared<Texture>(std::make_unique<Native>(surface), name);
    } else {
        Log::Warning("Texture unreadable: " + name + " (" + IMG_GetError() + ")");
        texture = Placeholder();
    }
    // A failed name keeps the placeholder, so a broken file is reported once, not every load.
    cache[name] = texture;
    return texture;
}

// Failed names are forgotten too, so they are tried and reported again. The placeholder and
// skipFiles stay.
void Texture::ClearCache() {
    Cache().byName.clear();
}

void Texture::setFilterMode(FilterMode mode) {
    filter_ = mode;
    if (native_->copy) SDL_SetTextureScaleMode(native_->copy, ScaleModeOf(mode));
    for (SDL_Texture* reduced : native_->reduced) {
        if (reduced) SDL_SetTextureScaleMode(reduced, ScaleModeOf(mode));
    }
}

void ReleaseRendererCopies(SDL_Renderer* renderer) {
    std::lock_guard lock(Live().mutex);
    for (Texture* texture : Live().all) {
        Texture::Native& native = texture->native();
        if (native.boundRenderer != renderer) continue;
        DropCopies(native);
        // A later renderer could be created at the same address; without this reset BindTexture
        // would take the old state, `refused` included, for its own.
        native.boundRenderer = nullptr;
        native.refused = false;
    }
}

SDL_Texture* BindTexture(Texture& texture, SDL_Renderer* renderer, float minification) {
    Texture::Native& native = texture.native();
    // A texture has copies on one renderer at a time. Binding it to another drops them and gives a
    // refused texture a new chance, so alternating between two renderers uploads again at every
    // switch.
    if (native.boundRenderer != renderer) {
        DropCopies(native);
        native.refused = false;
        native.boundRenderer = renderer;
    }
    if (native.refused) return nullptr;
    if (!native.copy) {
        native.copy = UploadCopy(texture, renderer, native.surface);
        if (!native.copy) {
            Log::Error("Texture refused by the renderer: " + texture.name() + " (" + SDL_GetError() + ")");
            // Remembered so that later draws return at once, with no new attempt or log line,
            // until the renderer changes or is released.
            native.refused = true;
            return nullptr;
        }
        native.dirty = false;
    } else if (native.dirty) {
        SDL_UpdateTexture(native.copy, nullptr, native.surface->pixels, native.surface->pitch);
        // The halved copies still show the old pixels; they are rebuilt below when next needed.
        DropReduced(native);
        native.dirty = false;
    }
    const int steps = ReductionFor(texture, minification);
    if (steps == 0) return native.copy;
    if (static_cast<int>(native.reduced.size()) < steps) native.reduced.resize(steps, nullptr);
    if (SDL_Texture* made = native.reduced[steps - 1]) return made;
    // Each halving starts from the one before, so a far-off texture costs a quarter more memory
    // at most and is made once.
    SDL_Surface* pixels = native.surface;
    SDL_Texture* made = nullptr;
    for (int step = 1; step <= steps; ++step) {
        SDL_Surface* half = Halve(pixels);
        // Frees the intermediate surface but never native.surface, which the texture owns.
        if (pixels != native.surface) SDL_FreeSurface(pixels);
        if (!half) return native.copy;
        pixels = half;
        // A step uploaded earlier is still halved again on the CPU, since the next step starts
        // from its pixels.
        if (!native.reduced[step - 1]) native.reduced[step - 1] = UploadCopy(texture, renderer, pixels);
        made = native.reduced[step - 1];
    }
    SDL_FreeSurface(pixels);
    // A halved copy the renderer would not create leaves its slot null: the full-size copy is
    // drawn, and the next bind tries again.
    return made ? made : native.copy;
}

}  // namespace engine
