// The stage lists the browser shows: each is one query, and every answer ends in setStageData.
#include <string>

#include "backend/client/client.hpp"
#include "engine/core/log.hpp"
#include "engine/core/per_runtime.hpp"
#include "game/online/online_user.hpp"
#include "game/online/stage_data_save_system.hpp"

namespace game {
namespace {

using engine::Log;

// The lists share one lane: once the player asks for another list, the answer to the one asked
// before is dropped, so the grid always shows the list last asked for.
constexpr const char* kListLane = "stage list";
// The lane drops answers the client delivers; a list the game answers itself (no favourites)
// must outrank them too, so every list asked for takes a number and only the latest is shown.
engine::PerRuntime<unsigned> latestList{0};

void RunQuery(const std::string& startLog, const std::string& parameters, const std::string& failureLog) {
    if (!startLog.empty()) Log::Info(startLog);
    StageDataSaveSystem::loadingPanel(true);
    const unsigned asked = ++latestList.value();
    OnlineConnection::Send(
        "GET", "/v1/stages?" + parameters, nullptr,
        [failureLog, asked](const OnlineAnswer& answer) {
            if (asked != latestList.value()) {
                Log::Info("an answer for a list no longer asked for is dropped");
                return;
            }
            const nlohmann::json* results =
                answer.ok() && answer.json.is_object() && answer.json.contains("results")
                    ? &answer.json["results"]
                    : nullptr;
            if (!answer.ok() || !results || !results->is_array()) {
                StageDataSaveSystem::ErrorPanel(answer.ok() ? "the list answer has no results"
                                                            : answer.error);
                Log::Info(failureLog);
                return;
            }
            StageDataSaveSystem::loadingPanel(false);
            StageDataSaveSystem::setStageData(*results);
        },
        kListLane);
}

std::string Param(const std::string& name, const std::string& value) {
    return "&" + name + "=" + backend::EncodeQueryValue(value);
}

std::string RankParameters(int rankType, bool isPlayRank) {
    return Param("rankType", std::to_string(rankType)) +
           Param("measure", isPlayRank ? "plays" : "favorites") +
           Param("today", std::to_string(StageDataSaveSystem::daysTodayFromBase()));
}

bool ValidRank(int rankType) {
    if (rankType >= 0 && rankType <= 3) return true;
    Log::Warning("rank type " + std::to_string(rankType) + " is not one of 0 to 3; nothing is asked");
    return false;
}

}  // namespace

void StageDataSaveSystem::LoadMyStageList() {
    LoadMyStageListOnce(true);
}

void StageDataSaveSystem::LoadMyStageListOnce(bool mayLogInAgain) {
    loadingPanel(true);
    // The player's own list comes after this fetch: another list asked for meanwhile wins.
    const unsigned asked = ++latestList.value();
    OnlineConnection::Send(
        "GET", "/v1/users/me", nullptr, [mayLogInAgain, asked](const OnlineAnswer& answer) {
            const bool stillAsked = asked == latestList.value();
            if (!answer.ok() && !stillAsked) return;
            if (!answer.ok()) {
                loadingPanel(false);
                Log::Info("LoadMyStageList Failed  ログインするで");
                if (!answer.error.empty()) Log::Info("backend: " + answer.error);
                if (mayLogInAgain) {
                    Login();
                } else {
                    // The log-in went well and the fetch still fails: stop here rather than go round.
                    Browser().ErrorActive(true);
                }
                return;
            }
            Log::Info("LoadMyStageList Succeeded");
            if (stillAsked) loadingPanel(false);
            OnlineUser user = UserFromJson(answer.json);
            OnlineConnection::CurrentUser() = user;
            Browser().SetMyName(user.shareName);
            Browser().SetFavoData(user.favoriteStageIDList);
            if (stillAsked) {
                loadMyStageListFromIDList();
            } else {
                Log::Info("the player's own list is no longer asked for; it is not loaded");
            }
        });
}

void StageDataSaveSystem::loadMyStageListFromIDList() {
    RunQuery("loadMyStageListFromIDList", "query=mine", "えらー LoadMyStageList");
}

void StageDataSaveSystem::LoadStageList_Favo(const std::vector<std::string>& favoIDList) {
    if (favoIDList.empty()) {
        // No favourites, nothing to ask: the list is empty.
        Log::Info("loadStageList_Favo");
        ++latestList.value();
        StageDataSaveSystem::loadingPanel(false);
        setStageData(nlohmann::json::array());
        return;
    }
    std::string ids;
    for (const std::string& id : favoIDList) ids += (ids.empty() ? "" : ",") + id;
    RunQuery("loadStageList_Favo", "query=favorites" + Param("ids", ids), "えらー LoadMyStageList_Favo");
}

void StageDataSaveSystem::LoadStageList_Rank(int rankType, bool isPlayRank) {
    if (!ValidRank(rankType)) return;
    Log::Info("loadStageList_Rank");
    Log::Info("today : " + std::to_string(daysTodayFromBase()));
    RunQuery("", "query=rank" + RankParameters(rankType, isPlayRank), "えらー LoadMyStageList_Rank");
}

void StageDataSaveSystem::LoadStageList_New() {
    RunQuery("loadStageList_New", "query=new", "えらー LoadMyStageList_New");
}

void StageDataSaveSystem::LoadStageList_Search(const std::string& stageID) {
    RunQuery("loadStageList_Search", "query=id" + Param("stageId", stageID), "えらー LoadMyStageList_Search");
}

void StageDataSaveSystem::LoadStageList_Search(int rankType, bool isPlayRank, int levelIndex) {
    if (!ValidRank(rankType)) return;
    if (levelIndex < 0 || levelIndex >= static_cast<int>(LevelPercent.size())) {
        Log::Warning("clear-rate band " + std::to_string(levelIndex) +
                     " is not one of 0 to 5; nothing is asked");
        return;
    }
    RunQuery("loadStageList_Rank",
             "query=band" + RankParameters(rankType, isPlayRank) + Param("band", std::to_string(levelIndex)),
             "えらー LoadMyStageList_Rank");
}

void StageDataSaveSystem::LoadStageList_SearchByName(const std::string& shareName) {
    RunQuery("loadStageList_name", "query=name" + Param("shareName", shareName),
             "えらー LoadMyStageList_Rank");
}

void StageDataSaveSystem::setStageData(const nlohmann::json& records) {
    Log::Info(std::to_string(records.size()) + "個のデータがあった");
    StageBrowserPort& browser = Browser();
    browser.AllClearStageData();
    for (const nlohmann::json& record : records) browser.AddStageData(RecordFromJson(record));
    browser.ShowStageData();
}

}  // namespace game
