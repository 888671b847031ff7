#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/runtime_system.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/frame_draw_stats.hpp"

namespace engine {

class RenderContext;
class Texture;

struct RenderSettings {
    // The window's size (the offscreen surface's when headless), in window units.
    int width = 540;
    int height = 960;
    bool headless = false;
    std::string title{};
    bool resizable = true;
    bool debugPhysics = false;
    // Where the window's top-left corner goes on the desktop; centred when unset.
    std::optional<int> x{};
    std::optional<int> y{};
    // Opens covering the whole display.
    bool fullscreen = false;
};

// A window's place and size on the desktop when it is not covering the display, in window units.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Owns the window and the renderer and draws the frame: every enabled camera in depth
// order, then the overlay pass, then present. The game's screen is the whole drawable for
// phone shapes, else the nearest phone shape inside it with black bars around (ScreenFit).
class RenderSystem : public RuntimeSystem {
public:
    // The window and the renderer; its definition is the engine's own (render_system_native.hpp).
    struct Native;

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
    // The same picture as a texture, for showing it again or encoding it; null without a renderer.
    std::shared_ptr<Texture> CaptureScreen();
    // Fits the game's screen to the drawable again, after the window changed size.
    void UpdateLayout();
    // Window coordinates (top-left origin, window units) to screen pixels (lower-left
    // origin of the game's screen, drawable pixels).
    Vector2 WindowToScreen(int windowX, int windowY) const;

    // Covering the whole display (on the desktop, a borderless window the display's size) or a
    // window again; headless there is no such thing and nothing changes.
    void SetFullscreen(bool on);
    bool fullscreen() const;
    // The window's place and size as it is (when windowed) or as it was before it went
    // fullscreen; none without a window.
    std::optional<WindowPlacement> placement() const;

    Native& native() const { return *native_; }
    const RenderSettings& settings() const { return settings_; }
    // Name of the render driver in use ("opengl", "software", ...).
    std::string rendererName() const;
    bool debugPhysics() const { return settings_.debugPhysics; }
    // What the last Draw took: its time, its submissions and the pixels they cover.
    const FrameDrawStats& lastDraw() const { return lastDraw_; }
    void setDebugPhysics(bool on) { settings_.debugPhysics = on; }

private:
    void RenderFrame();

    RenderSettings settings_;
    std::unique_ptr<Native> native_;
    std::unique_ptr<RenderContext> context_;
    FrameDrawStats lastDraw_;
    std::optional<WindowPlacement> windowed_;
};

}  // namespace engine
