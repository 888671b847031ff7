#pragma once

#include <string>

namespace engine {

// A named point on a clip's timeline. The arguments are whatever the receiver expects; unused
// ones stay at their defaults.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0.0f;
};

// Components that take the events of an Animation on their object inherit this beside Behaviour
// and dispatch on the event's functionName.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
