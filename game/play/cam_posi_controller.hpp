#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/ease.hpp"

namespace game {

// The camera positions a scene offers, each given by a marker object. A scene reached by a skip or
// by the upside-down switch opens at preset 1, every other one at preset 0.
class CamPosiController : public engine::Behaviour {
public:
    // Scene values.
    std::vector<engine::Ref<engine::GameObject>> CamPosiTras;
    // Seconds of the animated move.
    float changeSpeed = 1.0f;
    engine::Ease ease = engine::Ease::Linear;

    int currentCamPosiIndex = 0;

    void ChangeCamPosi(int targetIndex);
    void ChangeCamPosi_NoAnim(int targetIndex);
    // The editor steps through the presets, back to the first after the last.
    void ChangeCamPosi_InEdditor();

protected:
    void Start() override;

private:
    const engine::GameObject* Marker(int index) const;
};

}  // namespace game
