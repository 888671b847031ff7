/*
 * Connects a component to the current runtime, which hears of enable changes and runs its
 * coroutines; the calls that use Runtime::Current need a runtime to exist.
 */
#include "engine/core/behaviour.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

Behaviour::~Behaviour() {
    MarkDead();
}

Transform& Behaviour::transform() const {
    return gameObject_->transform();
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // During destruction, or before an object is attached, only the flag changes.
    if (destroying_ || !gameObject_) return;
    if (Runtime* rt = Runtime::TryCurrent()) {
        if (enabled) {
            rt->OnActivated(*this);
        } else {
            rt->OnDeactivated(*this);
        }
    }
}

bool Behaviour::isActiveAndEnabled() const {
    // Uses running_ too, since an enabled component may sit on an inactive object.
    return enabled_ && running_;
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return Runtime::Current().routines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    Runtime::Current().routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    Runtime::Current().routines().StopAll(*this);
}

}  // namespace engine
