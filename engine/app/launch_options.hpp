#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// What the command line asked for. The flags are a stable interface for scripts and tests.
struct LaunchOptions {
    struct FrameFile {
        int frame = 0;
        std::string path;
    };

    bool headless = false;
    std::string scene;
    std::optional<int> frames;
    std::optional<float> fixedDt;
    std::string inputScript;
    std::vector<FrameFile> screenshots;
    std::vector<FrameFile> dumps;
    std::string dataDir;
    std::string logFile;
    std::string traceFile;
    bool debugPhysics = false;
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
