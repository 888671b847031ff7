#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

// What an edit can change: the layout, the title and the cut budget. The picked object rides
// along so that undo leaves the same object picked.
struct EditSnapshot {
    nlohmann::json layout = nlohmann::json::array();
    std::string title = "No Title";
    int possibleCut = 10;
    // The picked object's place in the layout, -1 for none; not part of the comparison.
    int picked = -1;

    bool SameStage(const EditSnapshot& other) const {
        return layout == other.layout && title == other.title && possibleCut == other.possibleCut;
    }
};

// Every state the stage has been in since it was opened, oldest first. Recording a state that
// differs from the current one drops what could have been redone.
class EditHistory {
public:
    // Starts over with the opened state.
    void Reset(EditSnapshot opened);
    // False when nothing changed since the current state.
    bool Record(EditSnapshot state);
    std::optional<EditSnapshot> Undo();
    std::optional<EditSnapshot> Redo();
    bool canUndo() const { return current_ > 0; }
    bool canRedo() const { return current_ + 1 < static_cast<int>(states_.size()); }
    const EditSnapshot* current() const;
    bool empty() const { return states_.empty(); }

private:
    std::vector<EditSnapshot> states_;
    int current_ = -1;
};

}  // namespace game
