/*
 * Passes text to and from the system clipboard when a real video driver runs, and otherwise uses a
 * copy kept per runtime.
 */
#include "engine/input/clipboard.hpp"

#include <SDL.h>

#include <string_view>

#include "engine/core/runtime.hpp"

namespace engine {
namespace {

struct LocalClipboard {
    std::string text;
};

// The offscreen and dummy drivers have no clipboard to share with anyone.
bool SystemClipboard() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string_view name(driver);
    return name != "offscreen" && name != "dummy";
}

}  // namespace

std::string Clipboard::GetText() {
    if (SystemClipboard()) {
        char* text = SDL_GetClipboardText();
        // Building a std::string from a null pointer is undefined, so null becomes empty text.
        std::string copy = text ? text : "";
        SDL_free(text);
        return copy;
    }
    return RuntimeLocal<LocalClipboard>().text;
}

void Clipboard::SetText(const std::string& text) {
    // Stored in both cases, so GetText still finds it if video is shut down later.
    RuntimeLocal<LocalClipboard>().text = text;
    if (SystemClipboard()) SDL_SetClipboardText(text.c_str());
}

}  // namespace engine
