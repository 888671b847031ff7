#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tools {

// What replaying one stage file found.
struct StageResult {
    std::string stage;
    bool cleared = false;
    int stars = 0;
    // The rating the file's "stars" field claims for its solution; none when it has no such field.
    std::optional<int> claimedStars;
    int cutsUsed = 0;
    int possibleCut = 0;
    // The frame the stage cleared in, or the frames run without a clear.
    int frames = 0;
    // The balls met in a run without any cut: the stage needs no skill.
    bool clearsWithoutCut = false;
    // The solution was also played with its end points nudged and its presses and releases moved.
    bool robustnessChecked = false;
    // The nudges and frame shifts after which the solution no longer clears ("cut 0 to +0.20,+0.00",
    // "cut 1 release +6"), in the order they were tried.
    std::vector<std::string> nudgeFailures;
    std::vector<std::string> timingFailures;
    // The stage is on the list of stages still being mended: its nudge and timing failures are
    // reported but do not fail the check.
    bool mending = false;
    // Played in the upside-down pass. There the clear must be stored under the pass's own status
    // key and leave the normal pass's key alone.
    bool upsideDown = false;
    // The stage's status in the store after the replay, in the pass played and in the other one.
    int storedStatus = 0;
    int otherPassStatus = 0;
    // The physics world's fingerprint at the end of the solution's replay (16 hex digits): the
    // same on every run of the same build and sources, in any process or thread.
    std::string hash;
    // Set when the file could not be played; the other fields then mean nothing.
    std::string error;
};

// Cleared by its solution with the stars it claims, only by cutting, and, where checked, still
// when the solution is played a little off; upside down, with the clear stored in that pass.
bool Passed(const StageResult& result);

// One JSON object on one line, fields in a fixed order so that runs can be compared as text.
std::string ReportLine(const StageResult& result);

}  // namespace tools
