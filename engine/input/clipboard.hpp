#pragma once

#include <string>

namespace engine {

// The system clipboard's text. Without a window (headless, tests) it is a clipboard of the
// runtime's own, so copying and pasting still meet.
class Clipboard {
public:
    static std::string GetText();
    static void SetText(const std::string& text);
};

}  // namespace engine
