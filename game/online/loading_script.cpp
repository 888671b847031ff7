/*
 * Swaps a loading panel for the error panel once a restartable real-time wait runs out.
 */
#include "game/online/loading_script.hpp"

#include "engine/core/log.hpp"

namespace game {

void LoadingScript::WaitStart() {
    // Otherwise an earlier wait could close the panel too soon.
    StopCoroutine(waiting_);
    waiting_ = StartCoroutine(Wait());
}

engine::Routine LoadingScript::Wait() {
    co_await engine::WaitForSecondsRealtime{waitTime};
    engine::Log::Warning("the loading panel was up for " + std::to_string(waitTime) + " s");
    if (errorPanel) errorPanel->SetActive(true);
    gameObject().SetActive(false);
}

}  // namespace game
