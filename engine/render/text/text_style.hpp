#pragma once

#include <string>

#include "engine/math/color.hpp"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    // A font file relative to the content root or an absolute path; empty for the default
    // family. Glyphs the font lacks (Japanese in a Latin font) come from the fallback font.
    std::string font;
    int size = 24;  // pixels
    Color color = Color::white();
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    // Break lines to fit the rectangle's width; otherwise only at '\n'.
    bool wrap = false;
    float lineSpacing = 1.0f;

    bool operator==(const TextStyle&) const = default;
};

}  // namespace engine
