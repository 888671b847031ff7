#include "tools/stagecheck/stage_result.hpp"

#include <nlohmann/json.hpp>

namespace tools {

bool Passed(const StageResult& result) {
    return result.error.empty() && result.cleared && !result.clearsWithoutCut;
}

std::string ReportLine(const StageResult& result) {
    nlohmann::ordered_json line;
    line["stage"] = result.stage;
    line["cleared"] = result.cleared;
    if (!result.error.empty()) {
        line["error"] = result.error;
        return line.dump();
    }
    line["stars"] = result.stars;
    line["cutsUsed"] = result.cutsUsed;
    line["possibleCut"] = result.possibleCut;
    line["frames"] = result.frames;
    line["clearsWithoutCut"] = result.clearsWithoutCut;
    line["hash"] = result.hash;
    return line.dump();
}

}  // namespace tools
