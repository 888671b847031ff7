/*
 * Turns the outcome of a stage replay into a verdict and a line of JSON. Both functions only read
 * the StageResult and do not depend on each other, so a failing result can still be reported in
 * full.
 */
#include "tools/stagecheck/stage_result.hpp"

#include <nlohmann/json.hpp>

#include "game/save/level_lock_checker.hpp"

namespace tools {

bool Passed(const StageResult& result) {
    if (!result.error.empty() || !result.cleared || result.clearsWithoutCut) return false;
    if (result.claimedStars && *result.claimedStars != result.stars) return false;
    // A stored status of 2 with 0 in the other pass is accepted, while 2 in both is not. This
    // stands before the mending test, so mending does not excuse it.
    if (result.upsideDown &&
        (result.storedStatus != game::stage_status::kCleared || result.otherPassStatus != 0))
        return false;
    if (result.mending) return true;
    // Both lists are empty when robustness was not checked, so such a result can pass.
    return result.nudgeFailures.empty() && result.timingFailures.empty();
}

std::string ReportLine(const StageResult& result) {
    // ordered_json keeps insertion order, where plain json would sort the keys, so moving an
    // assignment below changes the output.
    nlohmann::ordered_json line;
    line["stage"] = result.stage;
    if (result.upsideDown) line["upsideDown"] = true;
    line["cleared"] = result.cleared;
    if (!result.error.empty()) {
        line["error"] = result.error;
        return line.dump();
    }
    line["stars"] = result.stars;
    if (result.claimedStars) line["claimedStars"] = *result.claimedStars;
    line["cutsUsed"] = result.cutsUsed;
    line["possibleCut"] = result.possibleCut;
    line["frames"] = result.frames;
    if (result.upsideDown) {
        line["storedStatus"] = result.storedStatus;
        line["otherPassStatus"] = result.otherPassStatus;
    } else {
        line["clearsWithoutCut"] = result.clearsWithoutCut;
    }
    if (result.robustnessChecked) {
        line["nudgeFailures"] = result.nudgeFailures;
        line["timingFailures"] = result.timingFailures;
        if (result.mending) line["mending"] = true;
    }
    line["hash"] = result.hash;
    return line.dump();
}

}  // namespace tools
