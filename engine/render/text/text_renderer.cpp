/*
 * Turns UTF-8 text into placed glyphs and line widths, and caches the result. Layout makes a key
 * from the text and the style fields Build reads, and calls Build on a miss. Build splits the text
 * at newlines, looks up a font and glyph for each character, finds where lines must break, and
 * hands each range to emitLine, which positions the glyphs. The layouts point at glyphs owned by
 * atlas_, so they are good only while this renderer lives.
 */
#include "engine/render/text/text_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/text/utf8.hpp"

namespace engine {
namespace {

// The no-break space 0xA0 is not listed, so a line is neither broken nor trimmed at one.
bool IsSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000;
}

// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

struct Item {
    char32_t cp;
    TTF_Font* font;
    const Glyph* glyph;
};

}  // namespace

const TextLayout& TextRenderer::Layout(std::string_view utf8, const TextStyle& style, float wrapWidth) {
    float width = style.wrap ? std::max(0.0f, wrapWidth) : 0.0f;
    std::string key;
    key.reserve(utf8.size() + style.font.size() + 32);
    // The separators keep the fields apart: text "ab" with font "c" must not share a key with "a"
    // and "bc".
    key.append(utf8).push_back('\x1f');
    key.append(style.font).push_back('\x1f');
    key.append(std::to_string(style.size)).push_back('\x1f');
    key.append(std::to_string(style.wrap ? width : -1.0f)).push_back('\x1f');
    key.append(std::to_string(style.lineSpacing));
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // Clearing drops every layout, so a reference from an earlier call is good only until a later
    // miss finds the cache full.
    if (cache_.size() >= kMaxCachedLayouts) cache_.clear();
    return cache_.emplace(std::move(key), Build(utf8, style, width)).first->second;
}

TextLayout TextRenderer::Build(std::string_view utf8, const TextStyle& style, float wrapWidth) {
    TextLayout layout;
    FontPair fonts = fonts_.Get(style.font, style.size);
    // Past this check FontFor has a face to return, so items never hold a null font.
    if (!fonts.primary && !fonts.fallback) return layout;

    int ascent = 0;
    int lineSkip = 0;
    for (TTF_Font* font : {fonts.primary, fonts.fallback}) {
        if (!font) continue;
        ascent = std::max(ascent, TTF_FontAscent(font));
        lineSkip = std::max(lineSkip, TTF_FontLineSkip(font));
    }
    layout.lineHeight = std::round(static_cast<float>(lineSkip) * style.lineSpacing);

    auto emitLine = [&](const std::vector<Item>& items, size_t begin, size_t end) {
        while (end > begin && IsSpace(items[end - 1].cp)) --end;
        int line = static_cast<int>(layout.lineWidths.size());
        float top = static_cast<float>(line) * layout.lineHeight;
        float pen = 0.0f;
        for (size_t i = begin; i < end; ++i) {
            const Item& item = items[i];
            if (i > begin && items[i - 1].font == item.font) {
                pen +=
                    static_cast<float>(TTF_GetFontKerningSizeGlyphs32(item.font, items[i - 1].cp, item.cp));
            }
            // Cells of the two fonts are shifted so that their baselines meet.
            float shift = static_cast<float>(ascent - TTF_FontAscent(item.font));
            if (item.glyph->page) layout.glyphs.push_back({item.glyph, pen, top + shift, line});
            pen += static_cast<float>(item.glyph->advance);
        }
        layout.lineWidths.push_back(pen);
        layout.width = std::max(layout.width, pen);
    };

    std::u32string text = DecodeUtf8(utf8);
    std::vector<Item> items;
    size_t paragraphStart = 0;
    // The <= lets the end of the text open a last, empty paragraph: "a\n" has starts 0 and 2 and
    // gives two lines, and empty text gives one.
    while (paragraphStart <= text.size()) {
        size_t paragraphEnd = text.find(U'\n', paragraphStart);
        if (paragraphEnd == std::u32string::npos) paragraphEnd = text.size();
        items.clear();
        for (size_t i = paragraphStart; i < paragraphEnd; ++i) {
            char32_t cp = text[i] == U'\r' ? U' ' : text[i];
            TTF_Font* font = fonts.FontFor(cp);
            items.push_back({cp, font, &atlas_.Get(font, cp)});
        }
        size_t lineStart = 0;
        size_t lastBreak = 0;
        float lineWidth = 0.0f;
        size_t i = 0;
        while (i < items.size()) {
            float advance = static_cast<float>(items[i].glyph->advance);
            // i > lineStart lets a line hold at least one character, so the loop advances even
            // when a glyph is wider than the limit.
            if (wrapWidth > 0.0f && i > lineStart && !IsSpace(items[i].cp) &&
                lineWidth + advance > wrapWidth) {
                // Cuts at the last break, or right here when a word fills the whole line. With
                // advances of 10 and a width of 35, "ab cd" overflows at c (40), lastBreak is 3,
                // and "ab" is emitted with its trailing space trimmed.
                size_t end = lastBreak > lineStart ? lastBreak : i;
                emitLine(items, lineStart, end);
                lineStart = end;
                while (lineStart < items.size() && IsSpace(items[lineStart].cp)) ++lineStart;
                // Goes back to the new line's start, so characters moved down from the old line
                // are measured again.
                i = lineStart;
                lastBreak = lineStart;
                lineWidth = 0.0f;
                continue;
            }
            lineWidth += advance;
            bool nextBreaks = i + 1 < items.size() && BreaksAnywhere(items[i + 1].cp);
            if (IsSpace(items[i].cp) || BreaksAnywhere(items[i].cp) || nextBreaks) lastBreak = i + 1;
            ++i;
        }
        emitLine(items, lineStart, items.size());
        paragraphStart = paragraphEnd + 1;
    }
    layout.height = static_cast<float>(layout.lineWidths.size()) * layout.lineHeight;
    return layout;
}

}  // namespace engine
