#pragma once

#include <string>
#include <string_view>

#include "engine/core/game_object.hpp"
#include "game/shell/singleton_behaviour.hpp"

namespace game {

// Unlocks the one stage a home-screen tile offers for a rewarded video.
class OneUnlockManager : public SingletonBehaviour<OneUnlockManager> {
public:
    std::string unlockStageName;
    // The pass of the tile that offered the stage, so that the right pass is unlocked.
    bool unlockIsUpsideDown = false;
    // The confirmation panel, scene data; it starts the video.
    engine::Ref<engine::GameObject> Alert_OneUnLock;

    void UnlockStageClicked(std::string_view stageName, bool isUpsideDown);
    // Run when the video has paid out. Reloads the home scene so that the grid is built again.
    void OneUnlock();
    void CloseAlert();
};

}  // namespace game
