#include "game/online/user_stage_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/online/stage_data_save_system.hpp"

namespace game {

UserStageManager* UserStageManager::Ensure() {
    if (UserStageManager* running = engine::FindObjectOfType<UserStageManager>()) return running;
    if (!engine::Resources::Exists(kPrefab)) return nullptr;
    engine::GameObject* made = engine::Resources::Instantiate(kPrefab);
    return made ? made->GetComponent<UserStageManager>() : nullptr;
}

void UserStageManager::ClearCurrentStage() {
    CurrentStageID.clear();
    CurrentStageTitle = "No Title";
    CurrentStageInfoList = nlohmann::json::array();
    CurrentIsReleased = false;
    IsCurrentFovo = false;
    PendingFovo.reset();
    CurrentCount_Played = 0;
    CurrentCount_Completed = 0;
    CurrentPossibleCut = 10;
    CurrentSolution = nlohmann::json::array();
}

void UserStageManager::MoveToEditorScene(bool isReleased, const std::string& objectID,
                                         const std::string& title, const nlohmann::json& layout, int played,
                                         int completed, int possibleCut) {
    CurrentIsReleased = isReleased;
    CurrentStageID = objectID;
    CurrentStageTitle = title;
    CurrentStageInfoList = layout.is_array() ? layout : nlohmann::json::array();
    CurrentCount_Played = played;
    CurrentCount_Completed = completed;
    CurrentPossibleCut = possibleCut;
    // Favourites arrive with the stage browser; until then nothing is a favourite.
    IsCurrentFovo = false;
    PendingFovo.reset();
    LoadSceneWithPanel("Editor");
}

void UserStageManager::MakeNewStage() {
    MoveToEditorScene(false, "", "No Title", nlohmann::json::array(), 0, 0, 10);
}

void UserStageManager::MovePlayToCurrentEditorScene() {
    LoadSceneWithPanel("Editor");
}

void UserStageManager::BackToUserStageScene() {
    ClearCurrentStage();
    const bool browser = engine::Runtime::Current().IsSceneRegistered("UserStage");
    LoadSceneWithPanel(browser ? "UserStage" : "Home");
}

// The load is quick enough here that the scene may come in as soon as it is ready.
void UserStageManager::LoadSceneWithPanel(const std::string& name) {
    const auto load = engine::SceneManager::LoadSceneAsync(name);
    if (!load) engine::Log::Warning("シーン " + name + " がない");
}

void UserStageManager::PleaseUpdateActive(bool active) {
    pleaseUpdateShown_ = active;
    engine::Log::Info(std::string("PleaseUpdateActive ") + (active ? "True" : "False"));
}

void UserStageManager::Awake() {
    SingletonBehaviourWithDestroy<UserStageManager>::Awake();
    if (Instance() == this) AttachAsBrowser();
}

void UserStageManager::OnDestroy() {
    StageDataSaveSystem::DetachBrowser(this);
}

void UserStageManager::AttachAsBrowser() {
    StageDataSaveSystem::AttachBrowser(engine::Ref<engine::Object>(this), this);
}

void UserStageManager::LoadingActive(bool isLoading) {
    loadingShown_ = isLoading;
    engine::Log::Info(std::string("LoadingActive ") + (isLoading ? "True" : "False"));
}

void UserStageManager::ErrorActive(bool isError) {
    errorShown_ = isError;
    if (isError) engine::Log::Warning("online error panel: the backend could not be reached");
}

// The lists belong to the stage browser screen, which reads them from the held browser.
void UserStageManager::SetMyName(const std::string& name) {
    StageDataSaveSystem::Detached().SetMyName(name);
}

void UserStageManager::SetFavoData(const std::vector<std::string>& ids) {
    StageDataSaveSystem::Detached().SetFavoData(ids);
}

void UserStageManager::AllClearStageData() {
    StageDataSaveSystem::Detached().records.clear();
}

void UserStageManager::AddStageData(const OnlineStageRecord& record) {
    StageDataSaveSystem::Detached().AddStageData(record);
}

void UserStageManager::ShowStageData() {
    StageDataSaveSystem::Detached().ShowStageData();
}

std::string UserStageManager::MyShareName() const {
    return StageDataSaveSystem::Detached().MyShareName();
}

std::vector<std::string>& UserStageManager::FavoIDList() {
    return StageDataSaveSystem::Detached().FavoIDList();
}

OnlineStage UserStageManager::CurrentStage() const {
    OnlineStage stage;
    stage.id = CurrentStageID;
    stage.title = CurrentStageTitle;
    stage.layout = CurrentStageInfoList.is_array() ? CurrentStageInfoList : nlohmann::json::array();
    stage.isReleased = CurrentIsReleased;
    stage.countPlayed = CurrentCount_Played;
    stage.countCompleted = CurrentCount_Completed;
    stage.possibleCut = CurrentPossibleCut;
    stage.solution = CurrentSolution.is_array() ? CurrentSolution : nlohmann::json::array();
    return stage;
}

void UserStageManager::Describe(nlohmann::json& fields) const {
    fields["CurrentStageID"] = CurrentStageID;
    fields["CurrentStageTitle"] = CurrentStageTitle;
    fields["CurrentStageInfoList"] = CurrentStageInfoList;
    fields["CurrentIsReleased"] = CurrentIsReleased;
    fields["CurrentPossibleCut"] = CurrentPossibleCut;
    fields["pleaseUpdateShown"] = pleaseUpdateShown_;
    fields["loadingShown"] = loadingShown_;
    fields["errorShown"] = errorShown_;
}

}  // namespace game
