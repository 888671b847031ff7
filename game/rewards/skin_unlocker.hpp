#pragma once

#include <array>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"

namespace game {

// Which ball skins the player's clears have unlocked, and what a locked one still asks for.
class SkinUnlocker : public engine::Behaviour {
public:
    // Stages cleared over both passes needed for skins 0 … 19; later skins need none.
    static constexpr std::array<int, 20> kRequired{0,  2,  3,  3,   10,  18,  20,  22,  40,  48,
                                                   60, 80, 90, 100, 115, 120, 160, 190, 210, 240};

    // Read once when the unlocker is made: clears made while its scene lives count from the next.
    int clearedCount_sum = 0;
    int stageSum = 0;
    // Shown beside the requirement text.
    engine::Ref<engine::GameObject> checkImage;
    engine::Ref<engine::GameObject> timeImage;
    engine::Ref<engine::GameObject> shareImage;

    static int Required(int index);
    // "7/10 levels" for a locked skin, empty for an unlocked one.
    std::string UnlockText(int index);
    bool CheckIsUnlocked_Ball(int index) { return UnlockText(index).empty(); }

protected:
    void Awake() override;
};

}  // namespace game
