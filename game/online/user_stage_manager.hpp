#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/shell/singleton_behaviour_with_destroy.hpp"

namespace game {

// Keeps the stage the player opened across the editor, the cleared-editor scene and the stage
// browser, and moves between those scenes. It lives for the rest of the run once made.
class UserStageManager : public SingletonBehaviourWithDestroy<UserStageManager> {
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
    int CurrentCount_Played = 0;
    int CurrentCount_Completed = 0;
    int CurrentPossibleCut = 10;

    // Resets exactly the opened stage's values.
    void ClearCurrentStage();

    void MoveToEditorScene(bool isReleased, const std::string& objectID, const std::string& title,
                           const nlohmann::json& layout, int played, int completed, int possibleCut);
    void MakeNewStage();
    // Back to the editor with the opened stage as it is.
    void MovePlayToCurrentEditorScene();
    // Clears the opened stage and goes to the stage browser; to "Home" while the game has none.
    void BackToUserStageScene();
    void LoadSceneWithPanel(const std::string& name);
    // The editor shows it for a layout written by a newer version of the game.
    void PleaseUpdateActive(bool active);
    bool pleaseUpdateShown() const { return pleaseUpdateShown_; }

    void Describe(nlohmann::json& fields) const override;

private:
    bool pleaseUpdateShown_ = false;
};

}  // namespace game
