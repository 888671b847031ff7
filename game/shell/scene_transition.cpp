/*
 * Changes scenes behind a moving panel, or at once when no wipe was asked for. Request makes that
 * choice and starts Play, a coroutine that moves phase_ and coverage_ on from frame to frame.
 * OnDrawOverlay just reads those two to place the panel, so drawing never drives the change.
 */
#include "game/shell/scene_transition.hpp"

#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/math/rect.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/screen.hpp"

namespace game {

SceneTransition& SceneTransition::Get() {
    if (auto* existing = engine::FindObjectOfType<SceneTransition>()) return *existing;
    engine::GameObject* root = engine::GameObject::Create("SceneTransition");
    engine::DontDestroyOnLoad(root);
    return *root->AddComponent<SceneTransition>();
}

bool SceneTransition::Request(const std::string& scene, float delaySeconds) {
    if (isTransitioning()) return false;
    const bool animated = std::exchange(useNextTransition, false);
    // The engine's refusal logs the unknown name.
    if (!animated || !engine::SceneManager::IsRegistered(scene))
        return engine::SceneManager::LoadScene(scene);
    StartCoroutine(Play(scene, delaySeconds));
    return true;
}

// The name is taken by value because the coroutine goes on after the caller's string may be gone.
engine::Routine SceneTransition::Play(std::string scene, float delaySeconds) {
    phase_ = Phase::Waiting;
    if (delaySeconds > 0.0f) co_await engine::WaitForSecondsRealtime{delaySeconds};
    phase_ = Phase::Covering;
    // With halfDuration 0.25 and frames of 0.0625 s the coverage runs 0, 0.25, 0.5, 0.75. A zero
    // halfDuration skips the loop, so the division is never reached.
    for (float t = 0.0f; t < halfDuration; t += engine::Time::unscaledDeltaTime()) {
        coverage_ = t / halfDuration;
        co_await engine::NextFrame{};
    }
    // The loop ends without ever giving exactly 1, so full cover is set here, before the load.
    coverage_ = 1.0f;
    engine::SceneManager::LoadScene(scene);
    // The first frame of the new scene is drawn still covered.
    co_await engine::NextFrame{};
    phase_ = Phase::Uncovering;
    for (float t = 0.0f; t < halfDuration; t += engine::Time::unscaledDeltaTime()) {
        coverage_ = 1.0f - t / halfDuration;
        co_await engine::NextFrame{};
    }
    coverage_ = 0.0f;
    phase_ = Phase::Idle;
}

void SceneTransition::OnDrawOverlay(engine::RenderContext& context) {
    if (coverage_ <= 0.0f) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // On a screen 800 wide, coverage 0.25 gives a strip of 200: from 0 to 200 while covering, from
    // 600 to 800 while uncovering.
    const float covered = w * coverage_;
    // In from the left while covering, out to the right while uncovering.
    const float left = phase_ == Phase::Uncovering ? w - covered : 0.0f;
    context.FillRect(engine::Rect(left, 0.0f, covered, h), color);
}

}  // namespace game
