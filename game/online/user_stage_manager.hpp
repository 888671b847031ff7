#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/routine.hpp"
#include "engine/math/color.hpp"
#include "game/online/stage_browser_port.hpp"
#include "game/shell/singleton_behaviour_with_destroy.hpp"

namespace engine {
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {

class PageScrollRect;
class PageMarkManager;

// The stage browser: its tabs, ranking filters, search panel, paged grid of cells, the player's
// display name and its panels; and the stage the player opened, kept across the editor, the
// cleared-editor scene and the browser. It lives for the rest of the run once made; the
// "UserStage" scene hands it that visit's controls, and the lists outlive them, so a return
// from the editor to another tab shows the grid it left.
class UserStageManager : public SingletonBehaviourWithDestroy<UserStageManager>, public StageBrowserPort {
public:
    enum class StageType { HOME = 0, RANK = 1, NEW = 2, SEARCH = 3, FAVORITE = 4 };
    enum class RankType { DAY = 0, WEEK = 1, MONTH = 2, ALL = 3 };
    static constexpr int kStageTypes = 5;
    static constexpr int kRankTypes = 4;
    // The clear-rate bands of the search panel, by index.
    static constexpr const char* PercentsByLevel[] = {"70%~100%", "50%~70%", "30%~50%",
                                                      "10%~30%",  "1%~10%",  "0%~1%"};

    // The resource that makes it when a scene needs it and none is running yet.
    static constexpr const char* kPrefab = "Prefabs/UserStageManager";
    // The running manager, made from its resource when there is none.
    static UserStageManager* Ensure();

    // Tab and filters.
    StageType CurrentStageType = StageType::HOME;
    RankType CurrentRankType = RankType::ALL;
    bool IsPlayRank = false;
    std::string id_Search;
    std::string name_Search;
    int rankType_Search = 0;
    bool isPlayRank_Search = false;
    int levelIndex_Search = 0;

    // The delivered list, in delivery order.
    std::vector<OnlineStageRecord> StageDataList;
    std::vector<std::string> FavoIDs;
    std::string myShareName;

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

    // This visit's controls, set by the "UserStage" scene; empty elsewhere.
    engine::Ref<engine::GameObject> stageContentTra;
    engine::Ref<engine::GameObject> canvas_UserStage;
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::GameObject> errorPanel;
    engine::Ref<engine::GameObject> updatePanel;
    engine::Ref<engine::InputField> myNameInputField;
    engine::Ref<engine::Text> myNamePlaceholder;
    std::vector<engine::Ref<engine::Image>> CategoryButtons;
    std::vector<engine::Ref<engine::GameObject>> SelectedMarks;
    // The ranking's filter row, shown on the ranking tab only.
    engine::Ref<engine::GameObject> rankFilters;
    std::vector<engine::Ref<engine::Image>> RankCategoryButtons;
    // 0 favourites, 1 plays.
    std::vector<engine::Ref<engine::Image>> IsPlayRankButtons;
    engine::Ref<PageScrollRect> PSR;
    engine::Ref<PageMarkManager> pageMarks;
    engine::Color selectedColor = engine::Color::FromBytes(0xFD, 0xCD, 0x43);
    engine::Ref<engine::GameObject> searchPanel;
    engine::Ref<engine::InputField> searchInputField;
    engine::Ref<engine::Text> inputSearchIDText;
    engine::Ref<engine::InputField> searchInputField_Name;
    engine::Ref<engine::Text> inputSearchIDText_Name;
    std::vector<engine::Ref<engine::Text>> RankTypeButtons_Search;
    std::vector<engine::Ref<engine::Image>> IsPlayRankButton_Search;
    std::vector<engine::Ref<engine::Image>> LevelButtons_Search;
    engine::Ref<engine::Text> levelPercentText;
    // Tells the player why a search was not sent.
    engine::Ref<engine::Text> searchMessageText;

    // Lets go of the last visit's controls before a new visit hands over its own.
    void ForgetControls();

    // Resets exactly the opened stage's values.
    void ClearCurrentStage();

    // Entering and leaving.
    void Setup2nd();
    void BackToHome();
    void MoveToEditorScene(bool isReleased, const std::string& objectID, const std::string& title,
                           const nlohmann::json& layout, int played, int completed, int possibleCut);
    void MakeNewStage();
    // Back to the editor with the opened stage as it is.
    void MovePlayToCurrentEditorScene();
    // Clears the opened stage and goes to the stage browser; to "Home" while the game has none.
    void BackToUserStageScene() override;
    void LoadSceneWithPanel(const std::string& name);
    void MoveSceneWithoutAnim(const std::string& name);

    // Tabs.
    void GetMyStageList();
    void ReloadMyStage() { GetMyStageList(); }
    void GetStageList_Rank();
    void GetStageList_New();
    void GetStageList_Favo();
    void GetStageList_Search();
    void GetStageList_SearchByName();
    void GetStageList_Search_Rank();
    // The search tab's own button: the panel with the search filters.
    void OpenSearchPanel();
    void CloseSearchPanel();

    // Ranking filters.
    void ChangeRankType(int index);
    void ChangeIsPlayRank(bool isPlayRank);

    // Search panel; changing a filter does not query.
    void InputSearchID(const std::string& id);
    void InputSearchName(const std::string& name);
    void ChangeRankType_Search(int index);
    void ChangeIsPlayRankButton_Search(bool isPlayRank);
    void ChangeLevelIndex_Search(int level);

    // A stage ID as typed, trimmed; empty when it cannot be one.
    static std::string StageIDFromInput(const std::string& typed);

    // Display name.
    void ChangeMyName(const std::string& newName);

    // Panels.
    void ErrorOK();
    // The editor shows it for a layout written by a newer version of the game.
    void PleaseUpdateActive(bool active);
    bool pleaseUpdateShown() const { return pleaseUpdateShown_; }

    // Becomes the online code's browser again, should another have taken its place.
    void AttachAsBrowser();

    // The browser's side, as the online code asks for it.
    void LoadingActive(bool isLoading) override;
    void ErrorActive(bool isError) override;
    void SetMyName(const std::string& name) override;
    void SetFavoData(const std::vector<std::string>& ids) override;
    void AllClearStageData() override;
    void AddStageData(const OnlineStageRecord& record) override;
    void ShowStageData() override;
    std::string MyShareName() const override { return myShareName; }
    OnlineStage CurrentStage() const override;
    std::vector<std::string>& FavoIDList() override { return FavoIDs; }
    bool isAlreadyFavo(const std::string& id) const;
    bool loadingShown() const { return loadingShown_; }
    bool errorShown() const { return errorShown_; }

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PlayClick() const;
    void selectedMarkSet(StageType type);
    void MoveFirstPage();
    void SelectRankFilters(RankType rankType, bool isPlayRank);
    void ShowRankFilters();
    void ShowSearchFilters();
    void ShowPagesInUse(int cells);
    void SearchMessage(const std::string& english, const std::string& japanese);
    engine::Routine LoadBehindPanel(std::string name);
    engine::Routine LoadMyStagesAfterAWhile();

    bool pleaseUpdateShown_ = false;
    bool loadingShown_ = false;
    bool errorShown_ = false;
};

}  // namespace game
