#pragma once

namespace engine {

// A component that takes the keyboard focus when its element is pressed. The event system
// selects the first one up the parent chain of a press and deselects the previous one, so
// focus leaves a field as soon as anything else is pressed.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

}  // namespace engine
