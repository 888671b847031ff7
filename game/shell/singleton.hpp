#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/per_runtime.hpp"

namespace game {

// A manager whose first instance claims the static; persistent ones survive scene loads.
// Derived classes that override Awake or OnDestroy call these first.
template <class T>
class Singleton : public engine::Behaviour {
public:
    static inline engine::PerRuntimeRef<T> Instance;

    static T* InstanceAwake() {
        if (!Instance) Instance = engine::FindObjectOfType<T>();
        return Instance.get();
    }

    bool _IsPersistent = false;

protected:
    void Awake() override {
        if (Instance && Instance.get() != this) {
            engine::Destroy(&gameObject());
            return;
        }
        if (!Instance) Instance = static_cast<T*>(this);
        if (_IsPersistent) engine::DontDestroyOnLoad(&Instance->gameObject());
    }

    void OnDestroy() override {
        // Only the instance itself may clear the static; a duplicate going away must not
        // orphan the live one.
        if (!_IsPersistent && Instance.get() == this) Instance.reset();
    }
};

}  // namespace game
