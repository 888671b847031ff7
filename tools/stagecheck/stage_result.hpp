#pragma once

#include <string>

namespace tools {

// What replaying one stage file found.
struct StageResult {
    std::string stage;
    bool cleared = false;
    int stars = 0;
    int cutsUsed = 0;
    int possibleCut = 0;
    // The frame the stage cleared in, or the frames run without a clear.
    int frames = 0;
    // The balls met in a run without any cut: the stage needs no skill.
    bool clearsWithoutCut = false;
    // The physics world's fingerprint at the end of the solution's replay (16 hex digits): the
    // same on every run of the same build and sources, in any process or thread.
    std::string hash;
    // Set when the file could not be played; the other fields then mean nothing.
    std::string error;
};

// Cleared by its solution, and only by cutting.
bool Passed(const StageResult& result);

// One JSON object on one line, fields in a fixed order so that runs can be compared as text.
std::string ReportLine(const StageResult& result);

}  // namespace tools
