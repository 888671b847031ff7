/*
 * Lists the characters of a text that no available face can draw, using a temporary FontLibrary of
 * its own.
 */
#include "engine/render/text/glyph_coverage.hpp"

#include "engine/render/text/font_library.hpp"
#include "engine/render/text/utf8.hpp"

namespace engine {

std::u32string MissingGlyphs(const std::string& fontName, int size, std::string_view utf8) {
    FontLibrary fonts;
    const FontPair pair = fonts.Get(fontName, size);
    std::u32string missing;
    for (char32_t cp : DecodeUtf8(utf8)) {
        TTF_Font* font = pair.FontFor(cp);
        // FontFor can fall back to a face without the glyph, so its answer is checked again.
        if (font && TTF_GlyphIsProvided32(font, cp)) continue;
        if (missing.find(cp) == std::u32string::npos) missing.push_back(cp);
    }
    return missing;
}

}  // namespace engine
