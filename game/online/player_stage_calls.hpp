#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "game/online/online_connection.hpp"

namespace game {

// The browser's calls about one player stage beyond playing it: reporting it to the moderators,
// and fetching the solution it was proved with, which its hint is drawn from. Both answer at the
// frame's one delivery point; what the player sees of the answer is the caller's to show.
class PlayerStageCalls {
public:
    // reason: one of backend::kReportReasons. ok when reported, also when this player reported
    // it before; 403 for the player's own stage, 404 for a stage that is not (or no longer) listed.
    static backend::RequestId ReportStage(const std::string& stageId, std::string_view reason,
                                          OnlineConnection::Callback done);

    // solution: the cuts as a stage file's "solution" ([{"press", "release", "from", "to"}, …]),
    // null when the answer failed or held none.
    using SolutionDone = std::function<void(const OnlineAnswer& answer, const nlohmann::json& solution)>;
    static backend::RequestId FetchSolution(const std::string& stageId, SolutionDone done);
};

}  // namespace game
