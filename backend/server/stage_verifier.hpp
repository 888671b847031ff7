#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace backend {

// What a release asks to have proved: the layout clears with the solution within the budget.
struct ReplayRequest {
    // "StageInfoList", already validated.
    nlohmann::json layout;
    // The cut budget the stage is published with.
    int possibleCut = 10;
    // [{"press": F, "release": F, "from": [x, y], "to": [x, y]}, …], already validated.
    nlohmann::json solution;
    // Frames the replay may run in all.
    int frameLimit = 0;
    // CPU time of the replaying thread it may use.
    double cpuSeconds = 0;
};

struct ReplayVerdict {
    bool cleared = false;
    // Why not, in words for the author.
    std::string reason;
    int frames = 0;
    int cutsUsed = 0;
};

// Replays a release. The server declares it and the game implements it, so the backend stands on
// nothing of the game.
class StageVerifier {
public:
    virtual ~StageVerifier() = default;
    // Called on a worker thread; several calls may run at once, each must use a runtime of its own.
    virtual ReplayVerdict Verify(const ReplayRequest& request) = 0;
};

}  // namespace backend
