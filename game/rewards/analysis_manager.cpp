/*
 * Writes each level report or event to the debug log first and then hands it to the current host's
 * analytics; without a host the report is not kept for later.
 */
#include "game/rewards/analysis_manager.hpp"

#include "engine/host/host_services.hpp"
#include "game/rewards/log_util.hpp"

namespace game {
namespace {

engine::AnalyticsLog* Analytics() {
    engine::HostServices* host = engine::HostServices::Current();
    return host ? &host->analytics() : nullptr;
}

}  // namespace

void AnalysisManager::StartLevel(const std::string& level) {
    LogUtil::Debug("StartLevel " + level);
    if (engine::AnalyticsLog* log = Analytics()) log->StartLevel(level);
}

void AnalysisManager::FinishLevel(const std::string& level) {
    LogUtil::Debug("FinishLevel " + level);
    if (engine::AnalyticsLog* log = Analytics()) log->FinishLevel(level);
}

void AnalysisManager::FailLevel(const std::string& level) {
    LogUtil::Debug("FailLevel " + level);
    if (engine::AnalyticsLog* log = Analytics()) log->FailLevel(level);
}

void AnalysisManager::SendEvent(const std::string& name, const std::map<std::string, int>& params) {
    std::string line = name;
    // The map yields its keys in sorted order, so the line does not depend on insertion: "buy"
    // with b=2 and a=1 logs "buy a=1 b=2".
    for (const auto& [key, value] : params) line += " " + key + "=" + std::to_string(value);
    LogUtil::Debug(line);
    if (engine::AnalyticsLog* log = Analytics()) log->Event(name, params);
}

}  // namespace game
