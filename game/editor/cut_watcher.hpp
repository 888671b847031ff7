#pragma once

#include <optional>

#include "game/editor/stage_file.hpp"

namespace game {

class Cleaver2DDemoManager;

// Tells, frame by frame, when the player completed a cut the stage play manager took: a press
// that did not land on a button and was not refused, held, and released with both ends outside
// the no-cut areas. What it gives is the cut in the form a stage file's solution takes.
class CutWatcher {
public:
    // frame is the play's own frame number; the cut, on the frame it was released.
    std::optional<StageSolutionCut> Watch(const Cleaver2DDemoManager& manager, int frame);
    void Reset() { *this = CutWatcher{}; }

private:
    bool pressing_ = false;
    bool refused_ = false;
    bool held_ = false;
    int pressFrame_ = 0;
};

}  // namespace game
