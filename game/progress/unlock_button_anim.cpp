/*
 * Start builds one endless sequence on the button's own transform, easing to targetMinSize and
 * then to targetMaxSize; a full cycle takes 0.6 + 0.8 = 1.4 seconds.
 */
#include "game/progress/unlock_button_anim.hpp"

#include "engine/core/transform.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween.hpp"

namespace game {

void UnlockButtonAnim::Start() {
    engine::Sequence::Create()
        .Append(
            engine::Tween::Scale(transform(), targetMinSize, kShrinkSeconds).SetEase(engine::Ease::InOutSine))
        .Append(
            engine::Tween::Scale(transform(), targetMaxSize, kSwellSeconds).SetEase(engine::Ease::InOutSine))
        .SetLoops(-1);
}

}  // namespace game
