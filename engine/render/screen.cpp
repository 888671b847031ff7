/*
 * Passes fullscreen queries and changes to the current render system; with none, the query gives
 * false and changes are ignored.
 */
#include "engine/render/screen.hpp"

#include "engine/render/render_system.hpp"

namespace engine {

bool Screen::fullScreen() {
    RenderSystem* system = RenderSystem::Current();
    return system && system->fullscreen();
}

void Screen::SetFullScreen(bool on) {
    if (RenderSystem* system = RenderSystem::Current()) system->SetFullscreen(on);
}

}  // namespace engine
