#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/online/stage_browser_port.hpp"
#include "game/shell/singleton_behaviour_with_destroy.hpp"

namespace game {

// Keeps the stage the player opened across the editor, the cleared-editor scene and the stage
// browser, and moves between those scenes. It lives for the rest of the run once made. It is the
// online code's browser while the editor scenes are open: the writes read the opened stage from
// it; the lists stay with the online code's held browser, which the stage browser screen shows.
class UserStageManager : public SingletonBehaviourWithDestroy<UserStageManager>, public StageBrowserPort {
public:
    // The resource that makes it when a scene needs it and none is running yet.
    static constexpr const char* kPrefab = "Prefabs/UserStageManager";
    // The running manager, made from its resource when there is none.
    static UserStageManager* Ensure();

    // The opened stage.
    std::string CurrentStageID;
    std::string CurrentStageTitle = "No Title";
    // A layout in its stored form: a list of lists of numbers.
    nlohmann::json CurrentStageInfoList = nlohmann::json::array();
    bool CurrentIsReleased = false;
    bool IsCurrentFovo = false;
    // The favourite toggle as the player left it, while no recorded play has carried it to the
    // server yet; it outlives the scene it was pressed in. Empty when it matches IsCurrentFovo.
    std::optional<bool> PendingFovo;
    int CurrentCount_Played = 0;
    int CurrentCount_Completed = 0;
    int CurrentPossibleCut = 10;
    // The cuts of the test play that cleared CurrentStageInfoList, as a release sends them.
    nlohmann::json CurrentSolution = nlohmann::json::array();

    // Resets exactly the opened stage's values.
    void ClearCurrentStage();

    void MoveToEditorScene(bool isReleased, const std::string& objectID, const std::string& title,
                           const nlohmann::json& layout, int played, int completed, int possibleCut);
    void MakeNewStage();
    // Back to the editor with the opened stage as it is.
    void MovePlayToCurrentEditorScene();
    // Clears the opened stage and goes to the stage browser; to "Home" while the game has none.
    void BackToUserStageScene() override;
    void LoadSceneWithPanel(const std::string& name);
    // The editor shows it for a layout written by a newer version of the game.
    void PleaseUpdateActive(bool active);
    bool pleaseUpdateShown() const { return pleaseUpdateShown_; }

    // Becomes the online code's browser again; the stage browser screen takes that place while
    // it is open, so the editor calls this before each write.
    void AttachAsBrowser();

    // The browser's side, as the online code asks for it.
    void LoadingActive(bool isLoading) override;
    void ErrorActive(bool isError) override;
    void SetMyName(const std::string& name) override;
    void SetFavoData(const std::vector<std::string>& ids) override;
    void AllClearStageData() override;
    void AddStageData(const OnlineStageRecord& record) override;
    void ShowStageData() override;
    std::string MyShareName() const override;
    OnlineStage CurrentStage() const override;
    std::vector<std::string>& FavoIDList() override;
    bool loadingShown() const { return loadingShown_; }
    bool errorShown() const { return errorShown_; }

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool pleaseUpdateShown_ = false;
    bool loadingShown_ = false;
    bool errorShown_ = false;
};

}  // namespace game
