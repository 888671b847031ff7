/*
 * Runs the browser for online stages: it holds the chosen tab and filters, the records of the
 * current list and the one stage that is open. Choosing a tab records it, rewinds to the first
 * page and asks StageDataSaveSystem for a list; records enter through AllClearStageData and
 * AddStageData, and ShowStageData writes them into the cells. This state outlasts the controls:
 * ForgetControls drops the widgets, and Setup2nd shows the kept state on the next set. Opening a
 * stage copies it into the Current fields before the editor scene loads.
 */
#include "game/online/user_stage_manager.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/system_language.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/online/online_connection.hpp"
#include "game/online/stage_data_save_system.hpp"
#include "game/online/stage_info_script.hpp"
#include "game/progress/page_mark_manager.hpp"
#include "game/progress/page_scroll_rect.hpp"
#include "game/shell/back_key_routing.hpp"
#include "game/shell/se_manager.hpp"

namespace game {
namespace {

using engine::Log;

const engine::Color kUnselectedTab{0, 0, 0, 0.5f};
// Alpha 50/255 is about 0.2, so entries that are not chosen stay white but faint.
const engine::Color kUnselectedSearch{1, 1, 1, 50.0f / 255.0f};

// Accepts an unset reference, so callers need not check whether ForgetControls has cleared the
// control.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// An unset reference counts as hidden, so with no canvas attached AllClearStageData leaves the
// open stage alone.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

void Tint(const engine::Ref<engine::Image>& image, engine::Color color) {
    if (image) image->setColor(color);
}

// Without an installed fade handler the scene is loaded directly and seconds has no effect.
void FadeTo(const std::string& scene, float seconds) {
    if (BackKeyRouting::handlers->fadeTo) {
        BackKeyRouting::handlers->fadeTo(scene, seconds);
    } else {
        engine::SceneManager::LoadScene(scene);
    }
}

// Depth-first over the elements exactly `depth` levels below `parent`.
void VisitAtDepth(engine::Transform& parent, int depth,
                  const std::function<void(engine::Transform&)>& visit) {
    // The depth counts down to 1, where the direct children are visited; a start of 4 passes
    // through three levels first. The depth must be at least 1, since from 0 the count never meets
    // 1 and nothing is visited.
    for (engine::Transform* child : parent.children()) {
        if (depth == 1) {
            visit(*child);
        } else {
            VisitAtDepth(*child, depth - 1, visit);
        }
    }
}

// Plain ranges give the same answer in every locale and accept a negative char, which std::isalnum
// does not.
bool IsIDCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// Looks for a running manager before making one, so repeated calls do not stack up copies. The
// result is null when the prefab does not exist or cannot be made, so callers have to check it.
UserStageManager* UserStageManager::Ensure() {
    if (UserStageManager* running = engine::FindObjectOfType<UserStageManager>()) return running;
    if (!engine::Resources::Exists(kPrefab)) return nullptr;
    engine::GameObject* made = engine::Resources::Instantiate(kPrefab);
    return made ? made->GetComponent<UserStageManager>() : nullptr;
}

// Returns the open stage to the values MakeNewStage starts from: no ID, "No Title", an empty
// layout and 10 cuts. The record list, the tab and the filters are not touched.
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

// Drops references and nothing else; tab, filters, records and the shown flags stay for the next
// visit. A new control field belongs in this list too, or it would still point at the previous
// visit's widget.
void UserStageManager::ForgetControls() {
    stageContentTra = nullptr;
    canvas_UserStage = nullptr;
    loadingPanel = nullptr;
    errorPanel = nullptr;
    updatePanel = nullptr;
    myNameInputField = nullptr;
    myNamePlaceholder = nullptr;
    CategoryButtons.clear();
    SelectedMarks.clear();
    rankFilters = nullptr;
    RankCategoryButtons.clear();
    IsPlayRankButtons.clear();
    PSR = nullptr;
    pageMarks = nullptr;
    searchPanel = nullptr;
    searchInputField = nullptr;
    inputSearchIDText = nullptr;
    searchInputField_Name = nullptr;
    inputSearchIDText_Name = nullptr;
    RankTypeButtons_Search.clear();
    IsPlayRankButton_Search.clear();
    LevelButtons_Search.clear();
    levelPercentText = nullptr;
    searchMessageText = nullptr;
}

void UserStageManager::PlayClick() const {
    if (SEManager::Instance && SEManager::Instance->Click) SEManager::Instance->Click->Play();
}

// ---- Entering and leaving ----

void UserStageManager::Setup2nd() {
    // A visible canvas means this visit is already set up; going on would throw the player back to
    // the first page.
    if (Shown(canvas_UserStage)) return;
    Log::Info("Setup2nd");
    Show(canvas_UserStage, true);
    Show(searchPanel, false);
    // The update notice may have been raised while no panel was attached, so it is restored from
    // the flag.
    Show(updatePanel, pleaseUpdateShown_);
    // The controls are this visit's: they show the tab and filters the manager kept.
    const StageType tab = CurrentStageType;
    selectedMarkSet(tab);
    SelectRankFilters(CurrentRankType, IsPlayRank);
    ShowSearchFilters();
    if (!myShareName.empty()) SetMyName(myShareName);
    // Draws the records kept from before at once. The player's own tab is then asked for anew,
    // while on other tabs the kept records stay until a tab, filter or search asks again.
    ShowStageData();
    if (tab == StageType::HOME) StartCoroutine(LoadMyStagesAfterAWhile());
}

engine::Routine UserStageManager::LoadMyStagesAfterAWhile() {
    // The panel covers just the one-second wait; it is closed before the checks below, so neither
    // early way out can leave it open.
    LoadingActive(true);
    co_await engine::WaitForSecondsRealtime{1.0f};
    LoadingActive(false);
    // The player may have opened a stage meanwhile: the list would land in the editor.
    if (!Shown(canvas_UserStage)) co_return;
    // Without a session the first visit's sign-up is under way and loads the list itself.
    if (OnlineConnection::HasSession()) StageDataSaveSystem::LoadMyStageList();
}

void UserStageManager::BackToHome() {
    // With the search panel open, going back closes that panel and stays in the browser; it takes
    // another call to leave.
    if (Shown(searchPanel)) {
        CloseSearchPanel();
        return;
    }
    ClearCurrentStage();
    LoadingActive(false);
    Show(canvas_UserStage, false);
    FadeTo("Home", 0.1f);
}

void UserStageManager::MoveToEditorScene(bool isReleased, const std::string& objectID,
                                         const std::string& title, const nlohmann::json& layout, int played,
                                         int completed, int possibleCut) {
    CurrentIsReleased = isReleased;
    CurrentStageID = objectID;
    CurrentStageTitle = title;
    // Anything but an array, null included, becomes an empty layout, so the field holds an array
    // from here on.
    CurrentStageInfoList = layout.is_array() ? layout : nlohmann::json::array();
    CurrentCount_Played = played;
    CurrentCount_Completed = completed;
    CurrentPossibleCut = possibleCut;
    // An empty ID stands for a stage without a record, which cannot be among the favourites.
    IsCurrentFovo = !objectID.empty() && isAlreadyFavo(objectID);
    PendingFovo.reset();
    CurrentSolution = nlohmann::json::array();
    // Hidden before the load starts: while the canvas is shown, AllClearStageData also clears the
    // open stage, so a list arriving during the load would wipe the fields just filled in.
    Show(canvas_UserStage, false);
    LoadSceneWithPanel("Editor");
}

void UserStageManager::MakeNewStage() {
    MoveToEditorScene(false, "", "No Title", nlohmann::json::array(), 0, 0, 10);
}

// Returns to the editor with the Current fields as they stand, whereas MoveToEditorScene
// overwrites them and empties the solution.
void UserStageManager::MovePlayToCurrentEditorScene() {
    LoadSceneWithPanel("Editor");
}

void UserStageManager::BackToUserStageScene() {
    ClearCurrentStage();
    // A runtime that has no UserStage scene registered goes to Home instead.
    const bool browser = engine::Runtime::Current().IsSceneRegistered("UserStage");
    LoadSceneWithPanel(browser ? "UserStage" : "Home");
}

void UserStageManager::LoadSceneWithPanel(const std::string& name) {
    StartCoroutine(LoadBehindPanel(name));
}

// The name is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first co_await.
engine::Routine UserStageManager::LoadBehindPanel(std::string name) {
    LoadingActive(true);
    const std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(name);
    // A scene that cannot be loaded takes the panel down again and leaves the player where they
    // are.
    if (!load) {
        Log::Warning("シーン " + name + " がない");
        LoadingActive(false);
        co_return;
    }
    // Activation is held back so that the loading panel is hidden before the new scene takes over.
    // The loop therefore waits for 0.9 and not for 1.0, and the scene is released on the last
    // line.
    load->allowSceneActivation = false;
    while (load->progress() < 0.9f) co_await engine::EndOfFrame{};
    LoadingActive(false);
    load->allowSceneActivation = true;
}

void UserStageManager::MoveSceneWithoutAnim(const std::string& name) {
    if (SEManager::Instance && SEManager::Instance->StagePressed) SEManager::Instance->StagePressed->Play();
    FadeTo(name, 0.0f);
}

// ---- Tabs ----

void UserStageManager::GetMyStageList() {
    // Pressing the tab that is already open does nothing: no click sound, no rewind and no second
    // request.
    if (CurrentStageType == StageType::HOME) return;
    PlayClick();
    selectedMarkSet(StageType::HOME);
    StageDataSaveSystem::LoadMyStageList();
}

void UserStageManager::GetStageList_Rank() {
    if (CurrentStageType == StageType::RANK) return;
    PlayClick();
    // The tab is set before its list is asked for, because ShowStageData reads it when filling the
    // cells; the other way round, an immediate answer would be drawn by the old tab's rules.
    selectedMarkSet(StageType::RANK);
    StageDataSaveSystem::LoadStageList_Rank(static_cast<int>(CurrentRankType), IsPlayRank);
}

void UserStageManager::GetStageList_New() {
    if (CurrentStageType == StageType::NEW) return;
    PlayClick();
    selectedMarkSet(StageType::NEW);
    StageDataSaveSystem::LoadStageList_New();
}

void UserStageManager::GetStageList_Favo() {
    if (CurrentStageType == StageType::FAVORITE) return;
    PlayClick();
    selectedMarkSet(StageType::FAVORITE);
    StageDataSaveSystem::LoadStageList_Favo(FavoIDs);
}

void UserStageManager::GetStageList_Search() {
    const std::string id = StageIDFromInput(id_Search);
    // A badly shaped ID leaves the panel open with a message, and tab and list stay as they are.
    // Unlike the tabs, a search has no check for being selected already, so it can be repeated.
    if (id.empty()) {
        Log::Info("stage ID \"" + id_Search + "\" is not the shape of one; nothing is asked");
        SearchMessage("A stage ID is 16 letters and digits", "ステージIDは英数字16文字です");
        return;
    }
    CloseSearchPanel();
    selectedMarkSet(StageType::SEARCH);
    StageDataSaveSystem::LoadStageList_Search(id);
}

void UserStageManager::GetStageList_SearchByName() {
    if (name_Search.empty()) {
        SearchMessage("Type an author's name", "作者の名前を入力してください");
        return;
    }
    CloseSearchPanel();
    selectedMarkSet(StageType::SEARCH);
    StageDataSaveSystem::LoadStageList_SearchByName(name_Search);
}

void UserStageManager::GetStageList_Search_Rank() {
    CloseSearchPanel();
    selectedMarkSet(StageType::SEARCH);
    Log::Info("GetStageList_Search_Rank |  rankType_Search:" + std::to_string(rankType_Search) +
              "isPlayRank_Search:" + (isPlayRank_Search ? "True" : "False") +
              "levelIndex_Search:" + std::to_string(levelIndex_Search));
    StageDataSaveSystem::LoadStageList_Search(rankType_Search, isPlayRank_Search, levelIndex_Search);
}

void UserStageManager::OpenSearchPanel() {
    PlayClick();
    if (searchMessageText) searchMessageText->setText("");
    ShowSearchFilters();
    Show(searchPanel, true);
}

void UserStageManager::CloseSearchPanel() {
    if (searchInputField && searchInputField->isFocused()) searchInputField->DeactivateInputField();
    if (searchInputField_Name && searchInputField_Name->isFocused())
        searchInputField_Name->DeactivateInputField();
    Show(searchPanel, false);
}

std::string UserStageManager::StageIDFromInput(const std::string& typed) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    auto begin = std::find_if_not(typed.begin(), typed.end(), isSpace);
    // The backward search stops at begin. For input that is all spaces both ends then meet and
    // give an empty string instead of a reversed range.
    auto end = std::find_if_not(typed.rbegin(), std::string::const_reverse_iterator(begin), isSpace).base();
    std::string id(begin, end);
    // " Ab12Cd34Ef56Gh78 " trims to 16 letters and digits and is returned with its case kept;
    // "Ab12" has 4 and gives the empty string, which means invalid to the caller.
    if (id.size() != 16 || !std::all_of(id.begin(), id.end(), IsIDCharacter)) return "";
    return id;
}

void UserStageManager::selectedMarkSet(StageType type) {
    CurrentStageType = type;
    MoveFirstPage();
    // The enum value doubles as the index into both button lists, so their order has to follow
    // StageType. A list too short for the value simply has nothing lit.
    const int selected = static_cast<int>(type);
    for (int i = 0; i < static_cast<int>(SelectedMarks.size()); ++i) Show(SelectedMarks[i], i == selected);
    for (int i = 0; i < static_cast<int>(CategoryButtons.size()); ++i)
        Tint(CategoryButtons[i], i == selected ? engine::Color::white() : kUnselectedTab);
    ShowRankFilters();
}

void UserStageManager::MoveFirstPage() {
    if (PSR) {
        // Scrolling and any running tween are stopped first, or they could carry the content away
        // from the position set below.
        PSR->StopMovement();
        if (engine::RectTransform* content = PSR->content()) {
            engine::Tween::Kill(*content);
            // The first page rests half a cell to the left: a cellX of 800 gives x = -400. The
            // height is kept.
            content->setAnchoredPosition({-0.5f * PSR->cellX, content->anchoredPosition().y});
        }
        PSR->prevPageIndex = 0;
    }
    if (pageMarks) pageMarks->ChangeMark(0);
}

void UserStageManager::ShowRankFilters() {
    Show(rankFilters, CurrentStageType == StageType::RANK);
}

// ---- Ranking filters ----

void UserStageManager::ChangeRankType(int index) {
    // An index out of range or already chosen is dropped before the cast, so CurrentRankType takes
    // only values below kRankTypes from here.
    if (index < 0 || index >= kRankTypes || index == static_cast<int>(CurrentRankType)) return;
    PlayClick();
    SelectRankFilters(static_cast<RankType>(index), IsPlayRank);
    StageDataSaveSystem::LoadStageList_Rank(index, IsPlayRank);
    MoveFirstPage();
}

void UserStageManager::ChangeIsPlayRank(bool isPlayRank) {
    if (isPlayRank == IsPlayRank) return;
    PlayClick();
    SelectRankFilters(CurrentRankType, isPlayRank);
    StageDataSaveSystem::LoadStageList_Rank(static_cast<int>(CurrentRankType), isPlayRank);
    MoveFirstPage();
}

// Only colours: the tab's own press asks for the list.
void UserStageManager::SelectRankFilters(RankType rankType, bool isPlayRank) {
    CurrentRankType = rankType;
    IsPlayRank = isPlayRank;
    for (int i = 0; i < static_cast<int>(RankCategoryButtons.size()); ++i)
        Tint(RankCategoryButtons[i],
             i == static_cast<int>(rankType) ? selectedColor : engine::Color::white());
    for (int i = 0; i < static_cast<int>(IsPlayRankButtons.size()); ++i)
        Tint(IsPlayRankButtons[i], (i == 1) == isPlayRank ? selectedColor : engine::Color::white());
}

// ---- Search panel ----

void UserStageManager::InputSearchID(const std::string& id) {
    // The typed text moves from the field to the label beside it, and id_Search keeps it raw; its
    // shape is checked only when GetStageList_Search runs.
    if (searchInputField) searchInputField->setText("");
    if (inputSearchIDText) inputSearchIDText->setText(id);
    id_Search = id;
}

void UserStageManager::InputSearchName(const std::string& name) {
    if (searchInputField_Name) searchInputField_Name->setText("");
    if (inputSearchIDText_Name) inputSearchIDText_Name->setText(name);
    name_Search = name;
}

void UserStageManager::ChangeRankType_Search(int index) {
    if (index < 0 || index >= kRankTypes || index == rankType_Search) return;
    PlayClick();
    // Search filters are only remembered and recoloured here. The request waits for
    // GetStageList_Search_Rank, while ChangeRankType on the ranking tab asks at once.
    rankType_Search = index;
    ShowSearchFilters();
}

void UserStageManager::ChangeIsPlayRankButton_Search(bool isPlayRank) {
    if (isPlayRank == isPlayRank_Search) return;
    PlayClick();
    isPlayRank_Search = isPlayRank;
    ShowSearchFilters();
}

void UserStageManager::ChangeLevelIndex_Search(int level) {
    // This range check is what keeps the PercentsByLevel lookup in ShowSearchFilters inside the
    // table.
    if (level < 0 || level >= static_cast<int>(std::size(PercentsByLevel)) || level == levelIndex_Search)
        return;
    PlayClick();
    levelIndex_Search = level;
    ShowSearchFilters();
}

void UserStageManager::ShowSearchFilters() {
    // The parameter is generic, so one lambda serves all three rows whatever their element type;
    // the yes/no filter is passed as index 1 or 0.
    auto row = [](auto& entries, int chosen) {
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            if (entries[i]) entries[i]->setColor(i == chosen ? engine::Color::white() : kUnselectedSearch);
        }
    };
    row(RankTypeButtons_Search, rankType_Search);
    row(IsPlayRankButton_Search, isPlayRank_Search ? 1 : 0);
    row(LevelButtons_Search, levelIndex_Search);
    if (levelPercentText) levelPercentText->setText(PercentsByLevel[levelIndex_Search]);
}

void UserStageManager::SearchMessage(const std::string& english, const std::string& japanese) {
    if (!searchMessageText) return;
    searchMessageText->setText(engine::systemLanguage() == engine::SystemLanguage::Japanese ? japanese
                                                                                            : english);
}

// ---- Display name ----

void UserStageManager::SetMyName(const std::string& name) {
    // Shows a name without sending it; ChangeMyName is the one that also passes it to the backend
    // side.
    myShareName = name;
    if (myNamePlaceholder) myNamePlaceholder->setText(name);
}

void UserStageManager::ChangeMyName(const std::string& newName) {
    // An emptied field is stored and sent as "No Name", so the name set here is never blank.
    const std::string name = newName.empty() ? "No Name" : newName;
    myShareName = name;
    if (myNameInputField) myNameInputField->setText("");
    if (myNamePlaceholder) myNamePlaceholder->setText(name);
    StageDataSaveSystem::ChangeMyName(name);
}

// ---- The list ----

void UserStageManager::SetFavoData(const std::vector<std::string>& ids) {
    FavoIDs = ids;
}

bool UserStageManager::isAlreadyFavo(const std::string& id) const {
    return std::find(FavoIDs.begin(), FavoIDs.end(), id) != FavoIDs.end();
}

void UserStageManager::AllClearStageData() {
    StageDataList.clear();
    // A list that lands while a stage is open in the editor must not take that stage away: its
    // play would go unrecorded and its save would make a new record.
    if (Shown(canvas_UserStage)) ClearCurrentStage();
}

void UserStageManager::AddStageData(const OnlineStageRecord& record) {
    StageDataList.push_back(record);
}

void UserStageManager::ShowStageData() {
    if (!stageContentTra) return;
    const bool mine = CurrentStageType == StageType::HOME;
    int index = 0;
    // Cells are numbered in the order they are visited, and cell i takes record i. With 12 records
    // and 18 cells, cells 0 to 11 are filled and 12 to 17 get the flag, which is false on the
    // player's own tab and true elsewhere.
    VisitAtDepth(stageContentTra->transform(), 4, [&](engine::Transform& element) {
        StageInfoScript* cell = element.gameObject().GetComponent<StageInfoScript>();
        if (!cell) {
            Log::Info("stageInfoScriptがない");
        } else if (index < static_cast<int>(StageDataList.size())) {
            cell->SetStageData(StageDataList[index]);
        } else {
            cell->SetStageData(!mine);
        }
        ++index;
    });
    ShowPagesInUse(index);
}

// Pages past the last record are hidden, so the page marks and the scroll end where the list
// does; on the player's own tab the page with the first plus sign stays.
void UserStageManager::ShowPagesInUse(int cells) {
    if (!stageContentTra || cells == 0) return;
    const auto& pages = stageContentTra->transform().children();
    if (pages.empty()) return;
    // Integer division gives 0 when there are fewer cells than pages; the lower bound of 1 keeps
    // the division below valid.
    const int perPage = std::max(1, cells / static_cast<int>(pages.size()));
    const int used = static_cast<int>(StageDataList.size()) + (CurrentStageType == StageType::HOME ? 1 : 0);
    // Rounds up to whole pages. With 4 cells a page, 8 records need (8 + 3) / 4 = 2 pages, but on
    // the player's own tab the extra cell makes it (9 + 3) / 4 = 3. An empty list still shows one
    // page.
    const int shownPages = std::max(1, (used + perPage - 1) / perPage);
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) pages[i]->gameObject().SetActive(i < shownPages);
}

// ---- Panels ----

void UserStageManager::LoadingActive(bool isLoading) {
    // The flag is kept apart from the panel, so Describe can report the state even when no panel
    // is attached.
    loadingShown_ = isLoading;
    Show(loadingPanel, isLoading);
    Log::Info(std::string("LoadingActive ") + (isLoading ? "True" : "False"));
}

void UserStageManager::ErrorActive(bool isError) {
    errorShown_ = isError;
    Show(errorPanel, isError);
    if (isError) Log::Warning("online error panel: the backend could not be reached");
}

void UserStageManager::ErrorOK() {
    ErrorActive(false);
    // In other scenes the button just closes the panel; only the browser scene is left as well.
    if (engine::SceneManager::GetActiveScene().name() == "UserStage") BackToHome();
}

void UserStageManager::PleaseUpdateActive(bool active) {
    pleaseUpdateShown_ = active;
    Show(updatePanel, active);
    Log::Info(std::string("PleaseUpdateActive ") + (active ? "True" : "False"));
}

void UserStageManager::Awake() {
    SingletonBehaviourWithDestroy<UserStageManager>::Awake();
    // The base Awake runs first, and only the object that is the shared instance attaches; a
    // second copy must not take over the incoming lists.
    if (Instance() == this) AttachAsBrowser();
}

void UserStageManager::OnDestroy() {
    StageDataSaveSystem::DetachBrowser(this);
}

void UserStageManager::AttachAsBrowser() {
    // The Ref goes along with the plain pointer because a Ref tests false once its object is gone,
    // which a plain pointer cannot show.
    StageDataSaveSystem::AttachBrowser(engine::Ref<engine::Object>(this), this);
}

// Builds a separate copy of the open stage, so later changes to the Current fields do not reach
// it. Layout and solution are arrays in the result even if the fields hold something else;
// favourite state is not part of it.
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
    fields["CurrentStageType"] = static_cast<int>(CurrentStageType);
    fields["CurrentRankType"] = static_cast<int>(CurrentRankType);
    fields["IsPlayRank"] = IsPlayRank;
    // Only the number of records is reported, while the open stage's layout is written out in
    // full.
    fields["records"] = StageDataList.size();
    fields["CurrentStageID"] = CurrentStageID;
    fields["CurrentStageTitle"] = CurrentStageTitle;
    fields["CurrentStageInfoList"] = CurrentStageInfoList;
    fields["CurrentIsReleased"] = CurrentIsReleased;
    fields["IsCurrentFovo"] = IsCurrentFovo;
    fields["CurrentPossibleCut"] = CurrentPossibleCut;
    fields["pleaseUpdateShown"] = pleaseUpdateShown_;
    fields["loadingShown"] = loadingShown_;
    fields["errorShown"] = errorShown_;
}

}  // namespace game
