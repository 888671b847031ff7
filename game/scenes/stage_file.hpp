#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.hpp"
#include "game/editor/stage_layout.hpp"

namespace game {

// The format number this game writes and reads.
constexpr int kStageFileFormat = 1;

// One line of the hint picture, in world units.
struct StageHintLine {
    engine::Vector2 from;
    engine::Vector2 to;
};

// One cut of the stored solution: the finger goes down at frame press on from and comes up at
// frame release on to.
struct StageSolutionCut {
    int press = 0;
    int release = 0;
    engine::Vector2 from;
    engine::Vector2 to;
};

// A built-in stage as its file gives it, checked: only objects with a template and usable numbers.
struct StageFile {
    // The file as messages name it.
    std::string name;
    int possibleCut = 3;
    bool fadeFragments = false;
    bool isFirstScene = false;
    std::vector<ObjRecordValues> objects;
    std::vector<StageHintLine> hint;
    std::vector<StageSolutionCut> solution;
    // Something in the file could not be used; each problem was logged.
    bool hadProblems = false;
};

// Reads a stage file. Every problem becomes one log line naming the file and, where it lies in a
// record, the record's index and the field; what could be read is returned all the same.
StageFile ReadStageFile(const std::string& path);
// The same for text already read; name is what the messages call it.
StageFile ParseStageFile(std::string_view text, const std::string& name);

}  // namespace game
