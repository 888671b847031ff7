#pragma once

#include "engine/core/per_runtime.hpp"

namespace engine {

// What the player hears: one volume over every source.
struct AudioListener {
    // 0..1, multiplied into every source's volume; changes reach the mixer by the end of the frame.
    static inline PerRuntime<float> volume{1.0f};
};

}  // namespace engine
