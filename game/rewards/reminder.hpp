#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/tween/sequence.hpp"

namespace game {

// A toast over the scene: the not-enough-hearts one, and the one that says no video is ready.
// Its object carries a CanvasGroup whose opacity starts at 0.
class Reminder : public engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kHoldSeconds = 3.0f;

    // Which toast this is; the not-enough-hearts one unless set.
    bool isNoVideo = false;

    void ShowReminder();
    // The first live toast of each kind in the loaded scenes, if any.
    static void ShowNotEnoughHearts();
    static void ShowNoVideo();

protected:
    void Awake() override;

private:
    static void ShowFirst(bool noVideo);
};

}  // namespace game
