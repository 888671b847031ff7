/*
 * Sends two of the client's own calls through OnlineConnection::Call, which supplies the session
 * token and delivers the answer in a later pump. Each one logs a failure and then passes the
 * answer on, so the caller hears of failures too; an empty done is allowed.
 */
#include "game/online/player_stage_calls.hpp"

#include "engine/core/log.hpp"

namespace game {

backend::RequestId PlayerStageCalls::ReportStage(const std::string& stageId, std::string_view reason,
                                                 OnlineConnection::Callback done) {
    return OnlineConnection::Call(
        [&](backend::Client& client, const std::string& token, backend::Client::Callback deliver) {
            return client.ReportStage(stageId, reason, token, std::move(deliver));
        },
        [stageId, done = std::move(done)](const OnlineAnswer& answer) {
            if (!answer.ok()) engine::Log::Info("ReportStage " + stageId + " failed: " + answer.error);
            if (done) done(answer);
        });
}

backend::RequestId PlayerStageCalls::FetchSolution(const std::string& stageId, SolutionDone done) {
    return OnlineConnection::Call(
        [&](backend::Client& client, const std::string& token, backend::Client::Callback deliver) {
            return client.FetchSolution(stageId, token, std::move(deliver));
        },
        [stageId, done = std::move(done)](const OnlineAnswer& answer) {
            const nlohmann::json* solution = nullptr;
            if (answer.ok() && answer.json.is_object()) {
                const auto found = answer.json.find("solution");
                // Points into the answer's JSON, which lives as long as this callback runs.
                if (found != answer.json.end() && found->is_array()) solution = &*found;
            }
            // Two cases end here: a failed answer, and a good one without a solution array. In the
            // second the caller gets null JSON while answer.ok() is still true.
            if (!solution)
                engine::Log::Info("FetchSolution " + stageId + " failed: " +
                                  (answer.ok() ? std::string("the answer holds no solution") : answer.error));
            if (done) done(answer, solution ? *solution : nlohmann::json());
        });
}

}  // namespace game
