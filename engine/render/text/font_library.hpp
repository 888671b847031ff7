#pragma once

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A font and the font that supplies the glyphs it lacks, at one pixel size.
struct FontPair {
    TTF_Font* primary = nullptr;
    TTF_Font* fallback = nullptr;
    // Tried in order after both, for scripts neither covers (Hangul, simplified Chinese). They
    // take no part in line metrics: a label only meets them in a language it was not laid out for.
    std::vector<TTF_Font*> further;

    // The font that draws this code point; null when neither font could be opened.
    TTF_Font* FontFor(char32_t codePoint) const;
};

// Opens fonts on demand and keeps them open. A font file that cannot be opened is reported once
// and its place taken by the other font of the pair.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The Latin face used when a style names no font, and the face for everything else.
    static void SetDefaultFonts(std::string primaryPath, std::string fallbackPath);
    static const std::string& defaultPrimary();
    static const std::string& defaultFallback();
    // The faces after the fallback; a missing file is reported once and skipped.
    static void SetFurtherFallbacks(std::vector<std::string> paths);
    static const std::vector<std::string>& furtherFallbacks();

    // fontName empty means the default primary; other names resolve under the content root.
    FontPair Get(const std::string& fontName, int size);

private:
    TTF_Font* Open(const std::string& path, int size);

    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
    std::set<std::string> reported_;
};

}  // namespace engine
