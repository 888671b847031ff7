#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"

namespace game {

// The panel OneUnlockManager shows: which stage the video would unlock, the video button and a
// close button. Escape closes it too.
class OneUnlockAlert : public engine::Behaviour {
public:
    engine::Ref<engine::Text> stageText;
    // The line telling the player that no video can be shown now.
    engine::Ref<engine::GameObject> noVideo;

    void VideoButton();
    void CloseButton();

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace game
