#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/object.hpp"

namespace game {

// One stage record as the list loader hands it to the browser, with the defaults a record
// missing a field reads as.
struct OnlineStageRecord {
    std::string objectId;
    std::string userName = "No Name";
    std::string title = "No Title";
    int played = 0;
    int completed = 0;
    int favourites = 0;
    bool isReleased = false;
    nlohmann::json layout;  // null when the record has none
    int possibleCut = 10;
    // Distinct players who played it and who cleared it, for honest clear rates.
    int players = 0;
    int clearers = 0;
    // The solution the author's test play recorded (released stages): the hints of player stages.
    nlohmann::json solution;
    // Moderation hid it: only its author still gets it, with the reason.
    bool hidden = false;
    std::string hiddenReason;
};

// The stage the player opened, as the writes read it: empty ID for one never saved.
struct OnlineStage {
    std::string id;
    std::string title = "No Title";
    nlohmann::json layout = nlohmann::json::array();  // the layout of the last test play
    bool isReleased = false;
    int countPlayed = 0;
    int countCompleted = 0;
    int possibleCut = 10;
    // The cuts of the test play that cleared it: a release carries them for the server's replay.
    nlohmann::json solution = nlohmann::json::array();
};

// What the online code needs of the stage browser: its panels, its lists, and the stage it
// holds open across the editor and cleared scenes. The browser attaches itself with
// StageDataSaveSystem::AttachBrowser; until one does, the online code keeps these in memory and
// writes to the log what the browser would have shown.
class StageBrowserPort {
public:
    virtual ~StageBrowserPort() = default;

    virtual void LoadingActive(bool isLoading) = 0;
    virtual void ErrorActive(bool isError) = 0;
    virtual void SetMyName(const std::string& name) = 0;
    virtual void SetFavoData(const std::vector<std::string>& ids) = 0;
    virtual void AllClearStageData() = 0;
    virtual void AddStageData(const OnlineStageRecord& record) = 0;
    virtual void ShowStageData() = 0;
    virtual void BackToUserStageScene() = 0;

    virtual std::string MyShareName() const = 0;
    virtual OnlineStage CurrentStage() const = 0;
    virtual std::vector<std::string>& FavoIDList() = 0;
};

// The browser as the online code found it when no browser is attached: the lists and the opened
// stage live here, and every panel it would show is a log line.
class DetachedStageBrowser : public StageBrowserPort {
public:
    void LoadingActive(bool isLoading) override;
    void ErrorActive(bool isError) override;
    void SetMyName(const std::string& name) override { myShareName = name; }
    void SetFavoData(const std::vector<std::string>& ids) override { favoIDList = ids; }
    void AllClearStageData() override;
    void AddStageData(const OnlineStageRecord& record) override { records.push_back(record); }
    void ShowStageData() override;
    void BackToUserStageScene() override;

    std::string MyShareName() const override { return myShareName; }
    OnlineStage CurrentStage() const override { return currentStage; }
    std::vector<std::string>& FavoIDList() override { return favoIDList; }

    std::string myShareName;
    std::vector<std::string> favoIDList;
    OnlineStage currentStage;
    std::vector<OnlineStageRecord> records;
    bool loadingShown = false;
    bool errorShown = false;
};

}  // namespace game
