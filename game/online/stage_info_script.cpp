/*
 * Fills one cell of the stage grid and acts on its tap. One SetStageData overload writes a record
 * to the widgets and keeps its values in the fields; the other resets the fields for an empty
 * cell. LoadStage later hands those fields to the browser, choosing what to do by whether noData
 * and plusImage are active, so the visibility of these two objects is part of the cell's state.
 */
#include "game/online/stage_info_script.hpp"

#include "engine/core/system_language.hpp"
#include "engine/ui/text.hpp"
#include "game/online/clear_rate.hpp"
#include "game/online/user_stage_manager.hpp"

namespace game {
namespace {

// A cell may lack some of its widgets; an unset one is skipped, here and in Write.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->setText(value);
}

}  // namespace

void StageInfoScript::Preview(const nlohmann::json& layout) {
    // The scenes supply the drawer, so it may be empty, and calling an empty std::function throws.
    if (copyPanelTra && DrawPreview.value()) DrawPreview.value()(layout, *copyPanelTra);
}

void StageInfoScript::SetStageData(const OnlineStageRecord& record) {
    // A missing layout arrives as null; the empty array in its place clears the preview of the
    // cell's former stage.
    Preview(record.layout.is_array() ? record.layout : nlohmann::json::array());
    Show(publishedObj, record.isReleased);
    Show(inEditObj, !record.isReleased);
    ObjectID = record.objectId;
    Title = record.title;
    // "No Title" is what the record reader puts in for a missing title. The label and its frame
    // are hidden then, while the Title field keeps the text for LoadStage.
    const bool untitled = record.title == "No Title";
    Write(titleText, untitled ? "" : record.title);
    if (titleText) {
        if (engine::Transform* frame = titleText->transform().parent())
            frame->gameObject().SetActive(!untitled);
    }
    Write(userNameText, record.userName);
    Write(favoText, std::to_string(record.favourites));
    Write(playText, std::to_string(record.played));
    StageInfoList = record.layout.is_array() ? record.layout : nlohmann::json::array();
    IsReleased = record.isReleased;
    CurrentCount_Played = record.played;
    CurrentCount_Completed = record.completed;
    CurrentPossibleCut = record.possibleCut;
    // The rate is made from distinct players and clearers, not from the play and clear counts kept
    // above.
    Write(percentText, ClearRateText(record.players, record.clearers, engine::systemLanguage()));
    Show(hiddenObj, record.hidden);
    if (record.hidden) {
        const bool japanese = engine::systemLanguage() == engine::SystemLanguage::Japanese;
        // With the reason "spam" the card reads "Hidden by moderation: spam"; without one there is
        // no colon.
        const std::string why = record.hiddenReason.empty() ? "" : ": " + record.hiddenReason;
        Write(hiddenText, (japanese ? "非公開にされました" : "Hidden by moderation") + why);
    }
    // A record without an ID looks empty, and with the plus sign off a tap on it does nothing.
    Show(noData, record.objectId.empty());
    Show(plusImage, false);
}

void StageInfoScript::SetStageData(bool isNotMyStage) {
    IsNotMyStage = isNotMyStage;
    ObjectID.clear();
    Title.clear();
    IsReleased = false;
    StageInfoList = nlohmann::json::array();
    CurrentCount_Played = 0;
    CurrentCount_Completed = 0;
    CurrentPossibleCut = 10;
    Preview(StageInfoList);
    // The cell may have shown a hidden stage before, so that notice is taken down.
    Show(hiddenObj, false);
    Show(noData, true);
    Show(plusImage, !isNotMyStage);
}

void StageInfoScript::LoadStage() {
    UserStageManager* browser = UserStageManager::Instance();
    if (!browser) return;
    // A cell with no noData object counts as filled and opens its fields.
    if (!noData || !noData->activeSelf()) {
        browser->MoveToEditorScene(IsReleased, ObjectID, Title, StageInfoList, CurrentCount_Played,
                                   CurrentCount_Completed, CurrentPossibleCut);
    } else if (plusImage && plusImage->activeSelf()) {
        browser->MakeNewStage();
    }
}

void StageInfoScript::Describe(nlohmann::json& fields) const {
    fields["ObjectID"] = ObjectID;
    fields["Title"] = Title;
    fields["IsReleased"] = IsReleased;
    fields["IsNotMyStage"] = IsNotMyStage;
    fields["CurrentCount_Played"] = CurrentCount_Played;
    fields["CurrentCount_Completed"] = CurrentCount_Completed;
    fields["noData"] = noData && noData->activeSelf();
    fields["plusImage"] = plusImage && plusImage->activeSelf();
}

}  // namespace game
