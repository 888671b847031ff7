#pragma once

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/shell/singleton.hpp"

namespace game {

// Builds the home screen's stage grids once, when the scene starts: the normal pass's sets and,
// once that pass opens, the upside-down pass's. Each set's children are its tiles (StageRect), in
// stage order.
class TitleSetting_New : public Singleton<TitleSetting_New> {
public:
    std::vector<engine::Ref<engine::GameObject>> LevelsParentList;
    std::vector<engine::Ref<engine::GameObject>> LevelsParentList_UpsideDown;
    // The horizontal scroll view that holds the normal sets.
    engine::Ref<engine::ScrollRect> scrollRect;
    // While building: the normal sets with at least one playable tile.
    float hierarchyIndex = 0.0f;

    void LevelSetup();

    void Describe(nlohmann::json& fields) const override;

protected:
    void Start() override;

private:
    // The grid's scroll view only knows its content's size once the frame's layout has run.
    engine::Routine ScrollAtEndOfFrame(float position);
};

}  // namespace game
