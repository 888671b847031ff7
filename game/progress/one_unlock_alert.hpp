#pragma once

#include <functional>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"

namespace game {

// The panel OneUnlockManager shows: which stage the video would unlock, the video button and a
// close button. Escape closes it too.
class OneUnlockAlert : public engine::Behaviour {
public:
    // Plays a rewarded video and calls the completion once the host reports the reward; false
    // when no video can be shown. Set by whatever plays rewarded videos; until something does, the
    // panel says that no video is available and unlocks nothing.
    static inline std::function<bool(std::function<void()> onReward)> showRewardedVideo;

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
