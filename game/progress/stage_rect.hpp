#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"

namespace game {

// One tile of the stage grid: its number, best stars, a check once cleared, a lock while not
// playable, and on the first locked stage the offer to unlock it by video.
class StageRect : public engine::Behaviour {
public:
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::GameObject> check;
    // Absent on tiles that never offer the video unlock.
    engine::Ref<engine::GameObject> videoUnlock;
    int level = 0;
    // The tile is locked: taps do nothing (the field keeps its stored spelling).
    bool isLooked = false;
    bool isUpsideDown = false;

    // The tile's child that holds its star icons.
    static constexpr const char* kStarParentName = "Starlevel";

    void SetStageInfo(int level, bool isUpsideDown, bool isUnlockedData);
    // The tile's tap: the video offer, nothing while locked, or the stage in the tile's pass.
    void MoveScene();
    void EnableVideoUnlock();
    std::string GetStageName() const;

    void Describe(nlohmann::json& fields) const override;
};

}  // namespace game
