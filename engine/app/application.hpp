#pragma once

#include <memory>
#include <string>

#include "engine/app/app_identity.hpp"
#include "engine/app/input_script.hpp"
#include "engine/app/launch_options.hpp"
#include "engine/app/trace_writer.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

class FrameStats;
class HostServices;
class RenderSystem;
struct RenderSettings;

// The desktop host: window, event pump, frame pacing and the automation flags. The game
// registers its scenes and prefabs on runtime() between construction and Run().
class Application {
public:
    Application(AppIdentity identity, LaunchOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Runtime& runtime() { return *runtime_; }
    // Exit codes of Run beyond 0: --scene names no scene (as for a bad command line), and a
    // --screenshot or --dump that could not be written.
    static constexpr int kExitUnknownScene = 2;
    static constexpr int kExitOutputLost = 1;

    // Opens the --scene scene, else the first of the scene list, and runs until quit.
    // Returns the process exit code.
    int Run();
    // The scene Run opens in place of --scene's, for a program that learns it from its own flags.
    void SetFirstScene(const std::string& name) { options_.scene = name; }
    // Ends the current runtime's loop after the current frame.
    static void Quit();

    // Preference keys of the window, kept between windowed runs: its size (unless --size gave
    // one), its place and whether it covered the display.
    static constexpr const char* kWindowWidthKey = "windowWidth";
    static constexpr const char* kWindowHeightKey = "windowHeight";
    static constexpr const char* kWindowXKey = "windowX";
    static constexpr const char* kWindowYKey = "windowY";
    static constexpr const char* kFullscreenKey = "isFullScreen";

private:
    void RestoreWindow(RenderSettings& settings) const;
    void RememberWindow() const;
    void PumpEvents();
    void FeedScript(int frame);
    void AfterFrame(int frame);
    void WaitForNextFrame(uint64_t frameStart);

    LaunchOptions options_;
    std::unique_ptr<TraceWriter> trace_;
    std::unique_ptr<Runtime> runtime_;
    RenderSystem* render_ = nullptr;
    HostServices* host_ = nullptr;
    InputScript script_;
    bool outputLost_ = false;
    std::unique_ptr<FrameStats> stats_;
};

}  // namespace engine
