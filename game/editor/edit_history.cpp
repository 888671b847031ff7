/*
 * Keeps stage states in one vector with an index to the current one: undo and redo only move the
 * index, while recording drops the states beyond it and appends.
 */
#include "game/editor/edit_history.hpp"

#include <utility>

namespace game {

// A long session keeps its last steps; the opened state is never lost.
constexpr size_t kMostStates = 500;

void EditHistory::Reset(EditSnapshot opened) {
    states_.clear();
    states_.push_back(std::move(opened));
    current_ = 0;
}

bool EditHistory::Record(EditSnapshot state) {
    if (states_.empty()) {
        Reset(std::move(state));
        return true;
    }
    if (states_[static_cast<size_t>(current_)].SameStage(state)) {
        // A changed pick alone is stored in place, so it adds no step and keeps the redo states.
        states_[static_cast<size_t>(current_)].picked = state.picked;
        return false;
    }
    // With five states and current_ at 2, states 3 and 4 go and the new one becomes index 3.
    states_.resize(static_cast<size_t>(current_) + 1);
    states_.push_back(std::move(state));
    if (states_.size() > kMostStates) states_.erase(states_.begin() + 1);
    current_ = static_cast<int>(states_.size()) - 1;
    return true;
}

std::optional<EditSnapshot> EditHistory::Undo() {
    if (!canUndo()) return std::nullopt;
    return states_[static_cast<size_t>(--current_)];
}

std::optional<EditSnapshot> EditHistory::Redo() {
    if (!canRedo()) return std::nullopt;
    return states_[static_cast<size_t>(++current_)];
}

const EditSnapshot* EditHistory::current() const {
    return current_ < 0 ? nullptr : &states_[static_cast<size_t>(current_)];
}

}  // namespace game
