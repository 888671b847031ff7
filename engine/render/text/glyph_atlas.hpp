#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/texture.hpp"

namespace engine {

// A rendered glyph cell: where it sits on an atlas page (top-left origin pixels) and how far it
// moves the pen. Cells are as tall as their font, top at the font's ascent line.
struct Glyph {
    Texture* page = nullptr;  // null for a glyph with no pixels (a space)
    SDL_Rect cell{0, 0, 0, 0};
    int advance = 0;
};

// Glyphs rendered once in white and packed onto shared pages, so every text on the screen
// draws from a few textures (tinted by vertex colour) and batches into a few calls.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;

    // Stable for the atlas's lifetime.
    const Glyph& Get(TTF_Font* font, char32_t codePoint);
    int pageCount() const { return static_cast<int>(pages_.size()); }

private:
    bool Place(int w, int h, SDL_Rect& where);

    std::map<std::pair<TTF_Font*, char32_t>, Glyph> glyphs_;
    std::vector<std::unique_ptr<Texture>> pages_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
};

}  // namespace engine
