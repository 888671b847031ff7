#pragma once

#include "game/shell/singleton_behaviour_with_destroy.hpp"

namespace game {

// Opens the player's backend session the first time the online stages are visited in a run:
// with the current user of an earlier run it loads the player's stages, otherwise it logs in
// with the stored account (and makes one up on the first visit ever).
class IDChecker : public SingletonBehaviourWithDestroy<IDChecker> {
protected:
    void Start() override;
};

}  // namespace game
