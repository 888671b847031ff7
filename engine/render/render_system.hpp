#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/runtime_system.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"

namespace engine {

class RenderContext;

struct RenderSettings {
    // The window's size (the offscreen surface's when headless), in window units.
    int width = 540;
    int height = 960;
    bool headless = false;
    std::string title = "Kerfwell";
    bool resizable = true;
    bool debugPhysics = false;
};

// Owns the window and the SDL renderer and draws the frame: every enabled camera in depth
// order, then the overlay pass, then present. The game's screen is the whole drawable for
// phone shapes, else the nearest phone shape inside it with black bars around (ScreenFit).
class RenderSystem : public RuntimeSystem {
public:
    explicit RenderSystem(RenderSettings settings = {});
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The current runtime's render system, or null.
    static RenderSystem* Current();

    void Draw() override;
    // Draws the current state again and writes it as PNG (the screen area only, no bars).
    // Drawing does not change the scene, so this is the frame the player last saw.
    bool SaveScreenshot(const std::string& path);
    // Reacts to size changes and exposure; other events are ignored.
    void HandleWindowEvent(const SDL_Event& event);
    // SDL window coordinates (top-left origin, window units) to screen pixels (lower-left
    // origin of the game's screen, drawable pixels).
    Vector2 WindowToScreen(int windowX, int windowY) const;

    SDL_Window* window() { return window_; }
    SDL_Renderer* renderer() { return renderer_; }
    const RenderSettings& settings() const { return settings_; }
    // Name of the SDL render driver in use ("opengl", "software", ...).
    std::string rendererName() const;
    // Where the game's screen lies in the drawable, in SDL render coordinates (top-left origin).
    SDL_Rect screenArea() const { return screenArea_; }
    bool debugPhysics() const { return settings_.debugPhysics; }
    void setDebugPhysics(bool on) { settings_.debugPhysics = on; }

private:
    void UpdateLayout();
    void RenderFrame();

    RenderSettings settings_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Rect screenArea_{0, 0, 0, 0};
    std::unique_ptr<RenderContext> context_;
};

}  // namespace engine
