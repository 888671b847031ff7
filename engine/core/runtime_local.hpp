#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// What would otherwise be a process-wide static lives in a table that each Runtime owns, so
// two runtimes (two tests in a row, two replays on two threads) never see each other's state.
// A slot is a number handed out once per kind of state; the table grows on first use.
class RuntimeLocals {
public:
    RuntimeLocals() = default;
    RuntimeLocals(const RuntimeLocals&) = delete;
    RuntimeLocals& operator=(const RuntimeLocals&) = delete;
    // Newest first: a later state may refer to an earlier one while it goes.
    ~RuntimeLocals() { Clear(); }

    static size_t NewSlot() {
        static std::atomic<size_t> next{0};
        return next++;
    }

    // The value in that slot, default-constructed on first use. A slot always holds one type.
    template <class T>
    T& At(size_t slot) {
        if (slot >= values_.size()) values_.resize(slot + 1);
        auto& held = values_[slot];
        if (!held) {
            held = std::make_unique<Holder<T>>();
            order_.push_back(slot);
        }
        return static_cast<Holder<T>&>(*held).value;
    }

    void Clear() {
        while (!order_.empty()) {
            size_t slot = order_.back();
            order_.pop_back();
            values_[slot].reset();
        }
    }

private:
    struct Held {
        virtual ~Held() = default;
    };
    template <class T>
    struct Holder : Held {
        T value{};
    };

    std::vector<std::unique_ptr<Held>> values_;
    std::vector<size_t> order_;
};

// The slot of a state type: one per type, the same in every runtime.
template <class T>
size_t RuntimeLocalSlot() {
    static const size_t slot = RuntimeLocals::NewSlot();
    return slot;
}

}  // namespace engine
