#pragma once

#include <vector>

#include "engine/core/runtime_system.hpp"

namespace engine {

class Animation;

// Advances every enabled Animation once a frame, after Update and routines, so clips pose
// objects over what scripts did in Update.
class AnimationSystem : public RuntimeSystem {
public:
    // The current runtime's system, added on first use.
    static AnimationSystem& Current();

    void Add(Animation& animation);
    void Remove(Animation& animation);
    void AfterUpdate() override;

private:
    std::vector<Animation*> animations_;
    bool advancing_ = false;
    bool holes_ = false;
};

}  // namespace engine
