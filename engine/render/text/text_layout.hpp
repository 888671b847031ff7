#pragma once

#include <vector>

#include "engine/render/text/glyph_atlas.hpp"

namespace engine {

// Text broken into lines and placed glyph by glyph, relative to the top-left corner of its
// block (y down); alignment and colour are applied when it is drawn.
struct TextLayout {
    struct Placed {
        const Glyph* glyph;
        float x;
        float y;
        int line;
    };
    std::vector<Placed> glyphs;
    std::vector<float> lineWidths;
    float lineHeight = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

}  // namespace engine
