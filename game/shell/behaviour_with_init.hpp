#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// One-time set-up that may run before Awake when another component reaches this one first.
class BehaviourWithInit : public engine::Behaviour {
public:
    virtual void Init() {}
    void InitIfNeeded() {
        if (_isInitialized) return;
        Init();
        _isInitialized = true;
    }

protected:
    bool _isInitialized = false;
};

}  // namespace game
