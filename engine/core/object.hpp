#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

// Shared between an object and every Ref to it; cleared when the object is destroyed, so a
// Ref can tell a dead target from a live one without owning it.
struct Lifeline {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object() { lifeline_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }
    bool IsAlive() const { return lifeline_->alive; }
    // Unique among every object of its runtime and never reused, so it can name an object that
    // is gone; numbered in creation order, so a replayed run numbers alike.
    int GetInstanceID() const { return instanceID_; }
    // The class name without its namespace, as shown in scene dumps and singleton log lines.
    std::string TypeName() const;

protected:
    // Called when destruction is decided, before the object is freed, so Refs read empty from
    // then on even while the object is still being torn down.
    void MarkDead() { lifeline_->alive = false; }

private:
    std::shared_ptr<Lifeline> lifeline_;
    int instanceID_;
};

std::string DemangledTypeName(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
    return DemangledTypeName(typeid(T));
}

// A reference to an object or component that reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: lets `ref = nullptr` read naturally
    Ref(T* target) : target_(target), lifeline_(target ? target->lifeline() : nullptr) {}  // NOLINT
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

    T* get() const { return lifeline_ && lifeline_->alive ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        target_ = nullptr;
        lifeline_.reset();
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* target_ = nullptr;
    std::shared_ptr<Lifeline> lifeline_;
};

}  // namespace engine
