#pragma once

#include <string>
#include <string_view>

namespace engine {

// The code points of utf8 that neither the font named (empty for the default one) nor any of its
// fallbacks draws at this size, each once, in order of first appearance. Text drawn in them
// shows empty boxes.
std::u32string MissingGlyphs(const std::string& fontName, int size, std::string_view utf8);

}  // namespace engine
