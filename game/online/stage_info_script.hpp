#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/per_runtime.hpp"
#include "game/online/stage_browser_port.hpp"

namespace engine {
class Text;
}

namespace game {

// One cell of the stage browser's grid: a stage's preview, title, author, favourites, plays,
// clear rate and published state, or an empty face (with the sign that begins a new stage on
// the player's own tab). Tapping it opens what it shows.
class StageInfoScript : public engine::Behaviour {
public:
    // Draws a layout's preview into a cell's preview area; an empty layout clears it. The scenes
    // set it, since the preview is drawn with the editor's templates.
    using PreviewDrawer = std::function<void(const nlohmann::json& layout, engine::GameObject& area)>;
    static inline engine::PerRuntime<PreviewDrawer> DrawPreview;

    engine::Ref<engine::GameObject> publishedObj;
    engine::Ref<engine::GameObject> inEditObj;
    engine::Ref<engine::Text> userNameText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> favoText;
    engine::Ref<engine::Text> playText;
    engine::Ref<engine::Text> percentText;
    engine::Ref<engine::GameObject> noData;
    engine::Ref<engine::GameObject> plusImage;
    engine::Ref<engine::GameObject> copyPanelTra;
    // Shown on the author's own card of a stage moderation hid, with the reason.
    engine::Ref<engine::GameObject> hiddenObj;
    engine::Ref<engine::Text> hiddenText;

    std::string ObjectID;
    std::string Title;
    bool IsReleased = false;
    nlohmann::json StageInfoList = nlohmann::json::array();
    bool IsNotMyStage = false;
    int CurrentCount_Played = 0;
    int CurrentCount_Completed = 0;
    int CurrentPossibleCut = 10;

    // A cell with a record.
    void SetStageData(const OnlineStageRecord& record);
    // A cell without one.
    void SetStageData(bool isNotMyStage);
    // The cell's tap.
    void LoadStage();

    void Describe(nlohmann::json& fields) const override;

private:
    void Preview(const nlohmann::json& layout);
};

}  // namespace game
