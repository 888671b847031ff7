/*
 * Saves, overwrites, releases and counts plays of the stage the browser holds open, and reads
 * stage records from JSON. A write takes its stage from Browser(), shows the loading panel and
 * sends through OnlineConnection; the callback hides the panel again, by way of ErrorPanel if the
 * answer failed. Browser() is asked anew at each step, because the browser can go away between
 * request and answer.
 */
#include "game/online/stage_data_save_system.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>

#include "backend/client/client.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime_local.hpp"

namespace game {
namespace {

using engine::Log;

// The owner reference tells whether the attached browser still lives, which the raw pointer
// cannot. The detached browser is held by value, so Browser() has something to return at any time.
struct BrowserLink {
    engine::Ref<engine::Object> owner;
    StageBrowserPort* browser = nullptr;
    DetachedStageBrowser detached;
};

BrowserLink& Link() {
    return engine::RuntimeLocal<BrowserLink>();
}

// Gives an empty string for an answer without a text id; the id is used only in log lines, so that
// is no failure.
std::string StageObjectId(const OnlineAnswer& answer) {
    const nlohmann::json& j = answer.json;
    if (j.is_object() && j.contains("objectId") && j["objectId"].is_string())
        return j["objectId"].get<std::string>();
    return "";
}

// The server replays a release before it answers, for up to ten seconds of its CPU time.
constexpr std::chrono::milliseconds kReleaseTimeout{20000};

std::string StagePath(const std::string& id) {
    return "/v1/stages/" + backend::EncodeQueryValue(id);
}

// What save new and overwrite send: the author's fields; the server fills in the rest.
nlohmann::json DraftBody(const OnlineStage& stage, const nlohmann::json& layout) {
    // The layout is passed in from the editor, because stage.layout holds the one from the last
    // test play.
    return {{"title", stage.title}, {"StageInfoList", layout}, {"possibleCut", stage.possibleCut}};
}

// After a successful write: the caller's next step, or the stage browser.
void Finish(const StageDataSaveSystem::Done& done, const OnlineAnswer& answer) {
    // A caller that passes done decides itself where to go next; only without one does the browser
    // go back to the user's stages.
    if (done) {
        done(answer);
    } else {
        StageDataSaveSystem::Browser().BackToUserStageScene();
    }
}

}  // namespace

int StageDataSaveSystem::DaysFromBase(int year, int month, int day) {
    using namespace std::chrono;
    // Day 0 is 1 January 2017, so 1 February 2017 gives 31 and earlier dates are negative. Months
    // and days count from 1.
    sys_days base = 2017y / January / 1;
    sys_days date = std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                    std::chrono::day(static_cast<unsigned>(day));
    return static_cast<int>((date - base).count());
}

int StageDataSaveSystem::daysTodayFromBase() {
    // Zero or more replaces the clock; a negative value means the device's own date.
    if (TodayOverride >= 0) return TodayOverride;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so February 2017 arrives as 117 and 1.
    return DaysFromBase(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// The owner has to be the object whose life the browser shares, since Browser() stops using the
// pointer once the owner is gone. A browser attached with an empty owner is dropped at its first
// use.
void StageDataSaveSystem::AttachBrowser(engine::Ref<engine::Object> owner, StageBrowserPort* browser) {
    Link().owner = std::move(owner);
    Link().browser = browser;
}

void StageDataSaveSystem::DetachBrowser(const StageBrowserPort* browser) {
    // A browser that detaches late, after another has attached, must not cut off the new one.
    if (Link().browser != browser) return;
    Link().owner.reset();
    Link().browser = nullptr;
}

StageBrowserPort& StageDataSaveSystem::Browser() {
    BrowserLink& link = Link();
    // The pointer may dangle once the owner is gone, so it is cleared before anything uses it.
    // Clearing it also keeps this to one log line for each browser lost.
    if (link.browser && !link.owner) {
        // Its scene went without detaching it: what comes now only reaches the log.
        Log::Info("the stage browser is gone; its answers go to the log");
        link.browser = nullptr;
    }
    return link.browser ? *link.browser : static_cast<StageBrowserPort&>(link.detached);
}

DetachedStageBrowser& StageDataSaveSystem::Detached() {
    return Link().detached;
}

void StageDataSaveSystem::loadingPanel(bool isLoading) {
    Browser().LoadingActive(isLoading);
}

// Hides the loading panel itself, so the failure branches below do not have to.
void StageDataSaveSystem::ErrorPanel(const std::string& reason) {
    if (!reason.empty()) Log::Warning("backend: " + reason);
    loadingPanel(false);
    LoginWithoutLoadMyStage();
    Browser().ErrorActive(true);
}

void StageDataSaveSystem::SaveStage_New(const nlohmann::json& editorLayout, Done done) {
    SaveStageToServer_New(editorLayout, std::move(done));
}

void StageDataSaveSystem::SaveStageToServer_New(const nlohmann::json& layout, Done done) {
    Log::Info("SaveStage_New");
    nlohmann::json body = DraftBody(Browser().CurrentStage(), layout);
    loadingPanel(true);
    // The body can be a local, because Send turns it into text before it returns.
    OnlineConnection::Send("POST", "/v1/stages", &body, [done](const OnlineAnswer& answer) {
        if (!answer.ok()) {
            ErrorPanel(answer.error);
            Log::Info("SaveStage_New セーブ失敗");
            // Called directly and not through Finish: without done, a failed save leaves the
            // player where they are, with the error panel up and the layout not abandoned.
            if (done) done(answer);
            return;
        }
        loadingPanel(false);
        Log::Info("SaveStage_New セーブ成功object IDは" + StageObjectId(answer));
        Finish(done, answer);
    });
}

void StageDataSaveSystem::SaveStage_Overwrite(const nlohmann::json& editorLayout, Done done) {
    const std::string id = Browser().CurrentStage().id;
    Log::Info("idは" + id);
    // A stage never saved has no id to put in the path, so the overwrite becomes a first save.
    if (id.empty()) {
        Log::Info("SaveStage_Overwrite  stageIDなし");
        SaveStageToServer_New(editorLayout, std::move(done));
        return;
    }
    SaveStageToServer_Overwrite(id, editorLayout, std::move(done));
}

void StageDataSaveSystem::SaveStageToServer_Overwrite(const std::string& stageID,
                                                      const nlohmann::json& layout, Done done) {
    OnlineStage stage = Browser().CurrentStage();
    Log::Info("Titleは" + stage.title);
    nlohmann::json body = DraftBody(stage, layout);
    loadingPanel(true);
    // The id is copied into the callback, since the caller's string may be gone when the answer
    // comes.
    OnlineConnection::Send("PUT", StagePath(stageID), &body, [stageID, done](const OnlineAnswer& answer) {
        if (!answer.ok()) {
            ErrorPanel(answer.error);
            if (done) done(answer);
            return;
        }
        loadingPanel(false);
        Log::Info("セーブ成功object IDは" + stageID);
        Finish(done, answer);
    });
}

void StageDataSaveSystem::ReleaseCurrentStage(Done done) {
    // Unlike the saves, a release takes its layout from the opened stage. That is the layout of
    // the last test play, the one its recorded solution belongs to, and the server replays the two
    // together.
    OnlineStage stage = Browser().CurrentStage();
    nlohmann::json body = {
        {"title", stage.title},
        {"StageInfoList", stage.layout},
        {"possibleCut", stage.possibleCut},
        {"solution", stage.solution.is_array() ? stage.solution : nlohmann::json::array()}};
    if (!stage.id.empty()) {
        // Names the saved draft being released; a stage released without ever being saved goes out
        // with no objectId.
        body["objectId"] = stage.id;
    } else {
        Log::Info("初めて作ってそのままリリースする場合");
    }
    // The server dates the release itself; the line says which day the player's device is on.
    Log::Info("daysTodayFromBase()" + std::to_string(daysTodayFromBase()));
    loadingPanel(true);
    OnlineConnection::Send(
        "POST", "/v1/releases", &body,
        [done](const OnlineAnswer& answer) {
            if (!answer.ok()) {
                ErrorPanel(answer.error);
                Log::Info("publishできなかった");
                if (done) done(answer);
                return;
            }
            loadingPanel(false);
            Log::Info("セーブ成功object IDは" + StageObjectId(answer));
            Finish(done, answer);
        },
        "", kReleaseTimeout);
}

void StageDataSaveSystem::PlayedCountUp_CurrentStage(bool isCompleted, bool isNewFavo, bool isCancelFavo,
                                                     Done done) {
    const std::string id = Browser().CurrentStage().id;
    // The path needs an id, so for a stage never saved nothing is sent and no panel is shown.
    if (id.empty()) {
        Log::Info("まだidがない PlayedCountUp_CurrentStage");
        return;
    }
    // The server counts the play, the clear and the favourite in one step and works out the clear
    // rate from its own counts, so a player's stale list cannot skew it.
    std::string favorite = isNewFavo ? "add" : isCancelFavo ? "remove" : "none";
    // A reference to the browser's own list, so the change below shows at once, before the server
    // has answered.
    std::vector<std::string>& favos = Browser().FavoIDList();
    // The search keeps an id from being listed twice when the stage is already a favourite.
    if (isNewFavo && std::find(favos.begin(), favos.end(), id) == favos.end()) favos.push_back(id);
    if (isCancelFavo) std::erase(favos, id);
    nlohmann::json body = {{"completed", isCompleted}, {"favorite", favorite}};
    loadingPanel(true);
    OnlineConnection::Send("POST", StagePath(id) + "/plays", &body, [done](const OnlineAnswer& answer) {
        if (!answer.ok()) {
            ErrorPanel(answer.error);
            Log::Info("PlayedCountUp_CurrentStage セーブ失敗");
            if (done) done(answer);
            return;
        }
        loadingPanel(false);
        // The player's favourites as the server now holds them.
        const nlohmann::json& list = answer.json.is_object()
                                         ? answer.json.value("FavoriteStageIDList", nlohmann::json())
                                         : nlohmann::json();
        // The server's list replaces the early change made before sending. An answer without an
        // array leaves that change in place.
        if (list.is_array()) {
            std::vector<std::string> ids;
            for (const nlohmann::json& entry : list) {
                if (entry.is_string()) ids.push_back(entry.get<std::string>());
            }
            Browser().SetFavoData(ids);
            // The cached user gets the same list, so it and the browser agree; with no user cached
            // there is nothing to update.
            if (auto& user = OnlineConnection::CurrentUser()) user->favoriteStageIDList = ids;
        }
        Log::Info("PlayedCountUp_CurrentStage セーブ成功");
        // Counting a play does not go through Finish, so without done the player stays in the
        // current scene.
        if (done) done(answer);
    });
}

// Starts from the record's defaults and overwrites only fields of the right type, so one bad field
// does not cost the whole stage. Anything but an object gives a record of defaults.
OnlineStageRecord StageDataSaveSystem::RecordFromJson(const nlohmann::json& record) {
    OnlineStageRecord out;
    if (!record.is_object()) return out;
    auto text = [&](const char* key, std::string& into) {
        auto it = record.find(key);
        // An empty string counts as missing, so a stage with an empty title still reads "No
        // Title".
        if (it != record.end() && it->is_string() && !it->get<std::string>().empty())
            into = it->get<std::string>();
    };
    auto number = [&](const char* key, int& into) {
        auto it = record.find(key);
        // Only whole numbers are taken; 1.5 or "3" leaves the default.
        if (it == record.end() || !it->is_number_integer()) return;
        long long value = it->get<long long>();
        // Clamped while still wide, before the cast to int: -5 becomes 0 and 3000000000 becomes
        // 2147483647.
        into = static_cast<int>(std::clamp<long long>(value, 0, std::numeric_limits<int>::max()));
    };
    text("objectId", out.objectId);
    // The name listed with a stage is its author's shareName, although the field it goes into is
    // userName.
    text("shareName", out.userName);
    text("title", out.title);
    number("count_Played", out.played);
    number("count_Completed", out.completed);
    // The key has to keep this spelling to match the record; with another one the count would stay
    // 0.
    number("count_Fovorite", out.favourites);
    if (auto it = record.find("isReleased"); it != record.end() && it->is_boolean())
        out.isReleased = it->get<bool>();
    // Anything but an array leaves the layout null, which is how a record without one reads.
    if (auto it = record.find("StageInfoList"); it != record.end() && it->is_array()) out.layout = *it;
    number("possibleCut", out.possibleCut);
    number("players", out.players);
    number("clearers", out.clearers);
    if (auto it = record.find("solution"); it != record.end() && it->is_array()) out.solution = *it;
    if (auto it = record.find("hidden"); it != record.end() && it->is_boolean()) out.hidden = it->get<bool>();
    text("hiddenReason", out.hiddenReason);
    return out;
}

}  // namespace game
