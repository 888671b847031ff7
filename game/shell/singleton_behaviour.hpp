#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/per_runtime.hpp"
#include "game/shell/behaviour_with_init.hpp"

namespace game {

// A manager that lives with its scene; the accessor finds (and initialises) it on demand and
// forgets it once its scene is gone. Derived classes that override Awake call this one first.
template <class T>
class SingletonBehaviour : public BehaviourWithInit {
public:
    static T* Instance() {
        if (!_instance) {
            _instance = engine::FindObjectOfType<T>();
            if (!_instance) {
                engine::Log::Info(engine::TypeNameOf<T>() + " is nothing");
                return nullptr;
            }
            _instance->InitIfNeeded();
        }
        return _instance.get();
    }

protected:
    void Awake() override {
        if (Instance() != this) {
            engine::Log::Info(engine::TypeNameOf<T>() + " is duplicated けします");
            engine::Destroy(&gameObject());
        }
    }

private:
    static inline engine::PerRuntimeRef<T> _instance;
};

}  // namespace game
