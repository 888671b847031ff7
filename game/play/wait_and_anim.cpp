/*
 * Starts a coroutine that waits, then activates child 0; an object without children is left as it
 * is.
 */
#include "game/play/wait_and_anim.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace game {

void WaitAndAnim::Start() {
    StartCoroutine(Reveal());
}

engine::Routine WaitAndAnim::Reveal() {
    co_await engine::WaitForSecondsRealtime{waitTime};
    if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(true);
}

}  // namespace game
