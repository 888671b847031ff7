/*
 * Sums what frames cost and, when the period is full, formats the averages and clears the sums, so
 * that no frame counts in two lines.
 */
#include "engine/app/frame_stats.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

std::optional<std::string> FrameStats::Add(int frame, double frameSeconds, double drawSeconds, int drawCalls,
                                           double pixels) {
    frame_ += frameSeconds;
    draw_ += drawSeconds;
    calls_ += drawCalls;
    pixels_ += pixels;
    if (++count_ < period_) return std::nullopt;
    const double n = count_;
    // Update is whatever drawing leaves of the frame. The two times are measured separately, so
    // the difference is held at zero or above.
    const double frameMs = frame_ / n * 1000.0, drawMs = draw_ / n * 1000.0;
    char line[200];
    std::snprintf(
        line, sizeof line,
        "stats frame %d: frame %.2f ms, update %.2f ms, draw %.2f ms, %.0f draw calls, %.2f Mpx filled",
        frame, frameMs, std::max(0.0, frameMs - drawMs), drawMs, calls_ / n, pixels_ / n / 1e6);
    count_ = 0;
    frame_ = draw_ = calls_ = pixels_ = 0.0;
    return std::string(line);
}

}  // namespace engine
