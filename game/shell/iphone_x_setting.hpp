#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"

namespace game {

// Makes room on the title screen of tall phones: the logo grows and the sliding elements move
// aside, once, when the screen starts.
class iPhoneXSetting : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> logo;
    std::vector<engine::Ref<engine::GameObject>> SlideObjs;

protected:
    void Start() override;
};

}  // namespace game
