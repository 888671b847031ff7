/*
 * Renders glyphs on first request and packs them onto texture pages in shelves, rows filled from
 * left to right. Get looks in the map first, then asks Place for a spot and copies the pixels
 * there. Place may add a page, so Get takes the last page after Place has run.
 */
#include "engine/render/text/glyph_atlas.hpp"

#include <algorithm>

#include "engine/render/texture_native.hpp"

namespace engine {
namespace {

constexpr int kPadding = 1;

bool IsBlank(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000 || cp == 0xA0;
}

}  // namespace

bool GlyphAtlas::Place(int w, int h, SDL_Rect& where) {
    if (w + kPadding > kPageSize || h + kPadding > kPageSize) return false;
    // At shelfX_ 1000, a cell 30 wide needs 1031 of 1024 pixels and opens a new shelf below.
    if (pages_.empty() || shelfX_ + w + kPadding > kPageSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + kPadding > kPageSize) {
        const std::vector<Color32> clearWhite(kPageSize * kPageSize, Color32{255, 255, 255, 0});
        pages_.push_back(std::make_unique<Texture>(kPageSize, kPageSize, clearWhite, "GlyphAtlas"));
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    where = {shelfX_, shelfY_, w, h};
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    return true;
}

const Glyph& GlyphAtlas::Get(TTF_Font* font, char32_t codePoint) {
    auto key = std::make_pair(font, codePoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    // Stored before rendering, so a glyph that fails is kept too and not tried again.
    Glyph& glyph = glyphs_[key];
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance) == 0)
        glyph.advance = advance;
    if (IsBlank(codePoint)) return glyph;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return glyph;
    SDL_Rect where;
    if (Place(rendered->w, rendered->h, where)) {
        Texture& page = *pages_.back();
        // With blending on, the glyph's alpha would be mixed into the page instead of copied.
        SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(rendered, nullptr, page.native().surface, &where);
        page.native().dirty = true;
        glyph.page = &page;
        glyph.cell = where;
        if (glyph.advance == 0) glyph.advance = rendered->w;
    }
    SDL_FreeSurface(rendered);
    return glyph;
}

}  // namespace engine
