#pragma once

#include <optional>
#include <string>

namespace engine {

// Adds up what frames cost and, every `period` frames, gives the averages as one line:
//   stats frame 120: frame 2.10 ms, update 0.31 ms, draw 1.79 ms, 24 draw calls, 0.81 Mpx filled
class FrameStats {
public:
    explicit FrameStats(int period = 60) : period_(period > 0 ? period : 1) {}

    // One frame: its whole time (pacing left out), the part spent drawing, the draw calls and
    // the pixels they filled. Returns the line when a period is complete.
    std::optional<std::string> Add(int frame, double frameSeconds, double drawSeconds, int drawCalls,
                                   double pixels);

private:
    int period_;
    int count_ = 0;
    double frame_ = 0.0;
    double draw_ = 0.0;
    double calls_ = 0.0;
    double pixels_ = 0.0;
};

}  // namespace engine
