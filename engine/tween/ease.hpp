#pragma once

namespace engine {

// The shape of a tween's progress over time. Every curve maps 0 to 0 and 1 to 1; the Back
// family overshoots in between.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
};

// The eased progress for a linear progress t in [0, 1].
float ApplyEase(Ease ease, float t);

}  // namespace engine
