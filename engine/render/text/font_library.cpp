/*
 * Opens font files by path and size, and picks for a code point the first open face that has it.
 * Get assembles a FontPair from faces that Open caches, and FontPair::FontFor then searches it.
 * The default paths belong to the runtime and are read on every Get, so changing them affects
 * later calls but not pairs already returned. The library owns the fonts, so a pair must not be
 * used after it is destroyed.
 */
#include "engine/render/text/font_library.hpp"

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {

// Which font files a runtime draws with; tests may choose others.
struct FontFiles {
    std::string primary = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string fallback = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
    // Hangul and the Chinese characters of both scripts in one face of a few megabytes.
    std::vector<std::string> further{"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
};

std::string& DefaultPrimary() {
    return RuntimeLocal<FontFiles>().primary;
}

std::string& DefaultFallback() {
    return RuntimeLocal<FontFiles>().fallback;
}

std::vector<std::string>& FurtherFallbacks() {
    return RuntimeLocal<FontFiles>().further;
}

}  // namespace

TTF_Font* FontPair::FontFor(char32_t codePoint) const {
    if (primary && TTF_GlyphIsProvided32(primary, codePoint)) return primary;
    if (fallback && TTF_GlyphIsProvided32(fallback, codePoint)) return fallback;
    for (TTF_Font* font : further) {
        if (TTF_GlyphIsProvided32(font, codePoint)) return font;
    }
    // No face has the glyph, so the caller still gets a font to measure and draw with if either of
    // the pair is open.
    return primary ? primary : fallback;
}

FontLibrary::FontLibrary() {
    ready_ = TTF_Init() == 0;
    if (!ready_) Log::Error(std::string("TTF_Init: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit shuts the font engine down.
    for (auto& [key, font] : open_) {
        if (font) TTF_CloseFont(font);
    }
    if (ready_) TTF_Quit();
}

void FontLibrary::SetDefaultFonts(std::string primaryPath, std::string fallbackPath) {
    DefaultPrimary() = std::move(primaryPath);
    DefaultFallback() = std::move(fallbackPath);
}

const std::string& FontLibrary::defaultPrimary() {
    return DefaultPrimary();
}
const std::string& FontLibrary::defaultFallback() {
    return DefaultFallback();
}

void FontLibrary::SetFurtherFallbacks(std::vector<std::string> paths) {
    FurtherFallbacks() = std::move(paths);
}
const std::vector<std::string>& FontLibrary::furtherFallbacks() {
    return FurtherFallbacks();
}

TTF_Font* FontLibrary::Open(const std::string& path, int size) {
    auto key = std::make_pair(path, size);
    // A failed open is stored as null too, so a missing file is tried once for a given size.
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = ready_ ? TTF_OpenFont(path.c_str(), size) : nullptr;
    // insert().second is true just the first time a path is added, so one path missing at sizes 20
    // and 30 gives one warning.
    if (!font && reported_.insert(path).second) Log::Warning("Font not found: " + path);
    open_[key] = font;
    return font;
}

FontPair FontLibrary::Get(const std::string& fontName, int size) {
    if (size < 1) size = 1;
    std::string primaryPath = fontName.empty() ? DefaultPrimary() : Resources::ContentPath(fontName);
    FontPair pair{Open(primaryPath, size), Open(DefaultFallback(), size), {}};
    // The default face is brought in just when both are missing; with a working fallback, primary
    // stays null and FontFor skips it.
    if (!pair.primary && !pair.fallback && primaryPath != DefaultPrimary())
        pair.primary = Open(DefaultPrimary(), size);
    for (const std::string& path : FurtherFallbacks()) {
        if (TTF_Font* font = Open(path, size)) pair.further.push_back(font);
    }
    return pair;
}

}  // namespace engine
