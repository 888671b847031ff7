#pragma once

#include <memory>
#include <vector>

#include "engine/core/runtime_system.hpp"

namespace engine {

class TweenAnimation;

// Advances every tween and sequence once per frame, after Update and the frame's routines, on
// scaled or unscaled time as each asks. Tweens made or killed by callbacks take effect safely:
// new ones first run in the next frame.
class TweenSystem final : public RuntimeSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    // The current runtime's, created on first use.
    static TweenSystem& Current();

    void Add(std::shared_ptr<TweenAnimation> animation);
    // Kills the top-level animations that animate `target`; returns how many.
    int KillTarget(const void* target, bool complete);
    // Top-level animations still alive.
    int ActiveCount() const;

    void AfterUpdate() override;

private:
    std::vector<std::shared_ptr<TweenAnimation>> animations_;
};

}  // namespace engine
