#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/per_runtime.hpp"

namespace game {

// A manager that lives for the rest of the run once the first one exists; copies in later
// scenes remove themselves. Derived classes that override Awake call this one first.
template <class T>
class SingletonBehaviourWithDestroy : public engine::Behaviour {
public:
    static T* Instance() {
        if (!instance) {
            instance = engine::FindObjectOfType<T>();
            if (!instance) engine::Log::Info(engine::TypeNameOf<T>() + " not found");
        }
        return instance.get();
    }

protected:
    void Awake() override {
        if (Instance() != this) {
            engine::Destroy(&gameObject());
            return;
        }
        engine::DontDestroyOnLoad(&gameObject());
    }

private:
    static inline engine::PerRuntimeRef<T> instance;
};

}  // namespace game
