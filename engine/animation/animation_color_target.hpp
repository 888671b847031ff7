#pragma once

#include "engine/math/color.hpp"

namespace engine {

// A component whose colour a clip's colour track drives (a sprite's tint, an image's colour).
// It is inherited beside Behaviour, so the animation module needs no renderer of its own.
class AnimationColorTarget {
public:
    virtual ~AnimationColorTarget() = default;
    virtual void SetAnimatedColor(Color color) = 0;
};

}  // namespace engine
