#pragma once

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/per_runtime.hpp"
#include "game/online/online_connection.hpp"
#include "game/online/stage_browser_port.hpp"

namespace game {

// The game's side of its backend: writing stage records, recording plays, the automatic account
// and the stage list queries. Every operation starts a call and returns; its answer comes back
// at the frame's one delivery point, shows or hides the browser's panels and hands on what came.
class StageDataSaveSystem {
public:
    // Ranking windows in days, by rank type (day, week, month); all time has none.
    static constexpr std::array<int, 3> DaysRankType = {1, 7, 30};
    // Clear-rate band limits: band n lies between LevelPercent[n] and the one before it (1 for 0).
    static constexpr std::array<float, 6> LevelPercent = {0.7f, 0.5f, 0.3f, 0.1f, 0.01f, 0.0f};
    static constexpr int kResultLimit = 80;

    // Whole days from 1 January 2017 to that date.
    static int DaysFromBase(int year, int month, int day);
    // The day number of the device's local date today.
    static int daysTodayFromBase();
    // A day number to use instead of today's, for tests; negative for none.
    static inline engine::PerRuntime<int> TodayOverride{-1};

    // The browser attaches itself while it lives; owner is the object whose end detaches it.
    static void AttachBrowser(engine::Ref<engine::Object> owner, StageBrowserPort* browser);
    static void DetachBrowser(const StageBrowserPort* browser);
    // The attached browser, or the detached one that keeps everything in memory.
    static StageBrowserPort& Browser();
    static DetachedStageBrowser& Detached();

    // Stage records. The layouts are JSON arrays of records of ten numbers. With no done the
    // browser is shown after a success; the editor passes one, which gets every answer (after
    // the error panel on a failure) and decides where the player goes.
    using Done = std::function<void(const OnlineAnswer&)>;
    static void SaveStage_New(const nlohmann::json& editorLayout, Done done = {});
    static void SaveStageToServer_New(const nlohmann::json& layout, Done done = {});
    static void SaveStage_Overwrite(const nlohmann::json& editorLayout, Done done = {});
    static void SaveStageToServer_Overwrite(const std::string& stageID, const nlohmann::json& layout,
                                            Done done = {});
    static void ReleaseCurrentStage(Done done = {});
    // done gets the answer, after the error panel on a failure: the stage and the player's
    // favourites as the server now counts them.
    static void PlayedCountUp_CurrentStage(bool isCompleted, bool isNewFavo, bool isCancelFavo,
                                           Done done = {});
    static void loadingPanel(bool isLoading);
    // The common failure path: hide the loading panel, log in again in the background and show
    // the error panel. reason goes to the log.
    static void ErrorPanel(const std::string& reason = "");

    // The automatic account.
    static void SignUp();
    static void Login();
    static void LoginWithoutLoadMyStage();
    static void ChangeMyName(const std::string& newName);
    // Runs then once there is a session, signing up or logging in with the stored account first
    // when there is none; failed gets the answer that ended a sign-up or log-in that went wrong.
    static void WithSession(std::function<void()> then, Done failed);

    // The stage lists.
    static void LoadMyStageList();
    static void loadMyStageListFromIDList();
    static void LoadStageList_Favo(const std::vector<std::string>& favoIDList);
    static void LoadStageList_Rank(int rankType, bool isPlayRank);
    static void LoadStageList_New();
    static void LoadStageList_Search(const std::string& stageID);
    static void LoadStageList_Search(int rankType, bool isPlayRank, int levelIndex);
    static void LoadStageList_SearchByName(const std::string& shareName);
    static void setStageData(const nlohmann::json& records);

    // A stage record as the loader reads it, with the defaults of a missing field.
    static OnlineStageRecord RecordFromJson(const nlohmann::json& record);

    // One fetch of the player's account and stages; a failed fetch logs in again only when
    // allowed, so a fetch that keeps failing after good log-ins ends at the error panel.
    static void LoadMyStageListOnce(bool mayLogInAgain);
};

}  // namespace game
