#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/text/font_library.hpp"
#include "engine/render/text/glyph_atlas.hpp"
#include "engine/render/text/text_layout.hpp"
#include "engine/render/text/text_style.hpp"

namespace engine {

// Lays out UTF-8 text with per-glyph font fallback and wrapping. Layouts are kept by text and
// style, so text that stays the same from frame to frame is laid out once.
class TextRenderer {
public:
    const TextLayout& Layout(std::string_view utf8, const TextStyle& style, float wrapWidth);
    GlyphAtlas& atlas() { return atlas_; }

private:
    TextLayout Build(std::string_view utf8, const TextStyle& style, float wrapWidth);

    // Bounds memory when texts keep changing (a running counter); rebuilding is cheap.
    static constexpr size_t kMaxCachedLayouts = 2048;

    FontLibrary fonts_;
    GlyphAtlas atlas_;
    std::unordered_map<std::string, TextLayout> cache_;
};

}  // namespace engine
