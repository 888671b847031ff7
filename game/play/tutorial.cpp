/*
 * Hides a hint after a delay: HideHand sets the deadline once, and Update switches the object off
 * when game time reaches it.
 */
#include "game/play/tutorial.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

namespace game {
namespace {

constexpr float kHideDelaySeconds = 1.0f;

}  // namespace

void Tutorial::HideHand() {
    if (gameObject().activeInHierarchy() && !hideAt_) hideAt_ = engine::Time::time() + kHideDelaySeconds;
}

void Tutorial::Update() {
    if (hideAt_ && engine::Time::time() >= *hideAt_) gameObject().SetActive(false);
}

}  // namespace game
