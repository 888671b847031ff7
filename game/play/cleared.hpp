#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_runtime.hpp"

namespace engine {
class Image;
}

namespace game {

// Rides on the clear panel: the clear plays at normal speed to its own music.
class Cleared : public engine::Behaviour {
public:
    static inline engine::PerRuntimeRef<Cleared> Instance;
    // The music player's track for the clear.
    static constexpr int kClearTrack = 3;

    // Shows a captured screenshot on the screenshot canvas.
    engine::Ref<engine::Image> scShoImage;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
