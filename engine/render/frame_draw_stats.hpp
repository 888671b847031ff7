#pragma once

namespace engine {

// What drawing one frame took.
struct FrameDrawStats {
    int drawCalls = 0;
    // Output pixels the submitted draws cover, about.
    double pixels = 0.0;
    // How many of the frame's commands came from the kept picture of its bottom.
    int cachedCommands = 0;
    int commands = 0;
    // Seconds from the start of drawing to the frame shown, waiting for the renderer included.
    double seconds = 0.0;
};

}  // namespace engine
