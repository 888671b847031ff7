#include "game/progress/title_setting_new.hpp"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "engine/core/log.hpp"
#include "game/progress/stage_rect.hpp"
#include "game/save/level_lock_checker.hpp"

namespace game {
namespace {

// Numbers each tile of the sets in order from 1; tiles past the last stage are removed. Returns,
// per set, whether any of its tiles is playable.
std::vector<bool> SetUpTiles(const std::vector<engine::Ref<engine::GameObject>>& sets, bool isUpsideDown,
                             bool allUnlocked) {
    std::vector<bool> playable;
    int counter = 0;
    for (const engine::Ref<engine::GameObject>& set : sets) {
        bool anyPlayable = false;
        if (set) {
            // A copy: removing a tile must not disturb the walk over the children.
            const std::vector<engine::Transform*> tiles = set->transform().children();
            for (engine::Transform* child : tiles) {
                ++counter;
                if (counter > LevelLockChecker::LastLevel) {
                    engine::Destroy(&child->gameObject());
                    continue;
                }
                auto* tile = child->gameObject().GetComponent<StageRect>();
                if (!tile) continue;
                tile->SetStageInfo(counter, isUpsideDown, allUnlocked);
                if (!tile->isLooked) anyPlayable = true;
            }
        }
        playable.push_back(anyPlayable);
    }
    return playable;
}

}  // namespace

void TitleSetting_New::Start() {
    LevelSetup();
}

void TitleSetting_New::LevelSetup() {
    const bool allUnlocked = LevelLockChecker::IsAllUnlockedData();

    const std::vector<bool> normal = SetUpTiles(LevelsParentList, false, allUnlocked);
    int lastShown = -1;
    for (size_t i = 0; i < LevelsParentList.size(); ++i) {
        if (!LevelsParentList[i]) continue;
        if (normal[i]) {
            hierarchyIndex += 1.0f;
            lastShown = static_cast<int>(i);
        } else {
            LevelsParentList[i]->SetActive(false);
        }
    }

    const float sets = static_cast<float>(LevelsParentList.size());
    // No playable set at all (a broken save) would divide by zero; the grid then opens at its start.
    float pos = 0.0f;
    if (hierarchyIndex == sets) {
        pos = 1.0f;
    } else if (hierarchyIndex > 0.0f) {
        pos = (hierarchyIndex - 1.0f) / hierarchyIndex;
    }
    std::ostringstream line;
    line << "pos: " << pos;
    engine::Log::Info(line.str());
    StartCoroutine(ScrollAtEndOfFrame(pos));

    // The player sees what comes next: the set after the last one shown, all locked.
    const size_t next = static_cast<size_t>(lastShown + 1);
    if (next < LevelsParentList.size() && LevelsParentList[next]) LevelsParentList[next]->SetActive(true);

    const std::vector<bool> upsideDown = SetUpTiles(LevelsParentList_UpsideDown, true, allUnlocked);
    for (size_t i = 0; i < LevelsParentList_UpsideDown.size(); ++i) {
        if (LevelsParentList_UpsideDown[i]) LevelsParentList_UpsideDown[i]->SetActive(upsideDown[i]);
    }
}

engine::Routine TitleSetting_New::ScrollAtEndOfFrame(float position) {
    co_await engine::EndOfFrame{};
    if (scrollRect) scrollRect->setHorizontalNormalizedPosition(position);
}

void TitleSetting_New::Describe(nlohmann::json& fields) const {
    fields["hierarchyIndex"] = hierarchyIndex;
}

}  // namespace game
