#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"

namespace game {

// The title logo group: one logo per script family, exactly one of them shown. Chinese in
// either script gets the Chinese logo, Korean the Korean one, everyone else the English one.
class TitleLocalizer : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Logo_EN;
    engine::Ref<engine::GameObject> Logo_KR;
    engine::Ref<engine::GameObject> Logo_CN;

protected:
    void Awake() override;
};

}  // namespace game
