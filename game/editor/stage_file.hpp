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

// One check a stage passed or failed before it may be published, as a draft keeps it.
struct StageCheckLine {
    std::string check;
    bool passed = false;
    // What failed, naming the object; empty when passed.
    std::string detail;
    bool operator==(const StageCheckLine&) const = default;
};

// A stage as its file gives it, checked: only objects with a template and usable numbers. The
// built-in stages and the editor's drafts are both such files.
struct StageFile {
    // The file as messages name it.
    std::string name;
    // The stage maker's title; empty in the built-in stages.
    std::string title;
    // The stage's record on the server once it was saved there; empty before.
    std::string objectId;
    // The stage was published under objectId: the server takes no more changes to it.
    bool published = false;
    int possibleCut = 3;
    bool fadeFragments = false;
    bool isFirstScene = false;
    std::vector<ObjRecordValues> objects;
    std::vector<StageHintLine> hint;
    std::vector<StageSolutionCut> solution;
    // The pre-publish checks as last run on this layout; empty when they have not run.
    std::vector<StageCheckLine> checks;
    // Something in the file could not be used; each problem was logged.
    bool hadProblems = false;
};

// Reads a stage file. Every problem becomes one log line naming the file and, where it lies in a
// record, the record's index and the field; what could be read is returned all the same.
StageFile ReadStageFile(const std::string& path);
// The same for text already read; name is what the messages call it.
StageFile ParseStageFile(std::string_view text, const std::string& name);

// The file's text: what ParseStageFile reads back to the same stage (name and hadProblems aside).
// Floats are written widened to double, so every number reads back exactly.
std::string WriteStageFile(const StageFile& file);
// Writes the file atomically: a reader, or a run killed mid-write, finds the old file or the new
// one whole. Makes the folder when missing. False, with the reason logged and in error, if not.
bool SaveStageFile(const std::string& path, const StageFile& file, std::string* error = nullptr);

}  // namespace game
