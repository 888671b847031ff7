#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/host/ad_mode.hpp"

namespace engine {

// What the command line asked for. The flags are a stable interface for scripts and tests.
struct LaunchOptions {
    struct FrameFile {
        int frame = 0;
        std::string path;
    };
    struct WindowSize {
        int width = 0;
        int height = 0;
    };
    // Window sizes --size accepts, in window units, each side alike.
    static constexpr int kSmallestSide = 16;
    static constexpr int kLargestSide = 8192;

    bool headless = false;
    std::string scene;
    // A file for the game to open: the stage editor's stage.
    std::string openFile;
    std::optional<int> frames;
    std::optional<float> fixedDt;
    std::string inputScript;
    std::vector<FrameFile> screenshots;
    std::vector<FrameFile> dumps;
    // The window's size (the offscreen surface's when headless); the renderer's default if unset.
    std::optional<WindowSize> windowSize;
    std::string dataDir;
    std::string logFile;   // "-" is standard error
    bool verbose = false;  // the log on standard error too
    std::string traceFile;
    bool debugPhysics = false;
    // A line of frame timings on standard output once a second.
    bool stats = false;
    // What stands in for the advertising network.
    AdMode ads = AdMode::Card;
    bool help = false;

    // The frame delta to use: the fixed one, 1/60 when headless, or none (real time).
    std::optional<float> FrameDelta() const;
};

struct ParseResult {
    LaunchOptions options;
    std::string error;  // empty when the command line was good
};

ParseResult ParseLaunchOptions(const std::vector<std::string>& args);
std::string LaunchUsage(const std::string& program);

}  // namespace engine
