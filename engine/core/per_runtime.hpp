#pragma once

#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

// A static name whose value each runtime keeps for itself: `LevelLockChecker::LastLevel` reads
// and writes the current runtime's number, and a fresh runtime starts from the initial value.
// Reads and writes go through the name like a plain variable; `value()` gives the reference
// where a conversion will not do (calling a member, a template argument).
template <class T>
class PerRuntime {
public:
    PerRuntime() : slot_(RuntimeLocals::NewSlot()) {}
    explicit PerRuntime(T initial) : slot_(RuntimeLocals::NewSlot()), initial_(std::move(initial)) {}
    PerRuntime(const PerRuntime&) = delete;
    // Copies the other name's value, as `BuiltLevels = LastLevel` reads.
    PerRuntime& operator=(const PerRuntime& other) {
        value() = other.value();
        return *this;
    }

    T& value() const {
        auto& held = Runtime::Current().locals().At<std::optional<T>>(slot_);
        if (!held) held.emplace(initial_);
        return *held;
    }
    operator T&() const { return value(); }  // NOLINT: reads like the static it replaces
    template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, PerRuntime>) const PerRuntime& operator=(U&& v) const {
        value() = std::forward<U>(v);
        return *this;
    }
    const PerRuntime& operator=(const T& v) const {
        value() = v;
        return *this;
    }
    T* operator->() const { return &value(); }

private:
    size_t slot_;
    T initial_{};
};

// A static reference each runtime keeps for itself: the `Instance` of a manager. It behaves
// like the `Ref` it replaces, reading empty in a fresh runtime and once its target is gone.
template <class T>
class PerRuntimeRef {
public:
    PerRuntimeRef() : slot_(RuntimeLocals::NewSlot()) {}
    PerRuntimeRef(const PerRuntimeRef&) = delete;
    PerRuntimeRef& operator=(const PerRuntimeRef&) = delete;

    Ref<T>& ref() const { return Runtime::Current().locals().At<Ref<T>>(slot_); }
    T* get() const { return ref().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator Ref<T>() const { return ref(); }  // NOLINT: hands the reference on like a Ref
    void reset() const { ref().reset(); }
    const PerRuntimeRef& operator=(T* target) const {
        ref() = target;
        return *this;
    }
    const PerRuntimeRef& operator=(const Ref<T>& target) const {
        ref() = target;
        return *this;
    }
    const PerRuntimeRef& operator=(std::nullptr_t) const {
        ref().reset();
        return *this;
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }

private:
    size_t slot_;
};

}  // namespace engine
