#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"

namespace game {

// A logo group that shows the English logo unless the system language has a logo of its own.
// Japanese and French players see the English one.
class LogoChanger : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> logo_eng;
    engine::Ref<engine::GameObject> logo_ara;
    engine::Ref<engine::GameObject> logo_chi_sim;
    engine::Ref<engine::GameObject> logo_chi_tra;
    engine::Ref<engine::GameObject> logo_ger;
    engine::Ref<engine::GameObject> logo_kor;
    engine::Ref<engine::GameObject> logo_rus;
    engine::Ref<engine::GameObject> logo_spa;

protected:
    void Start() override;
};

}  // namespace game
