/*
 * Runs a white fade that hides a scene change. Both LoadLevel overloads wrap their load in a
 * function and pass it to StartFade, which starts the Fade coroutine unless isFading is set. Fade
 * raises fadeAlpha, calls the load and lowers fadeAlpha again, while OnDrawOverlay paints the
 * screen with the current value. Awake keeps the first manager alive across loads, so the
 * coroutine can go on in the new scene.
 */
#include "game/shell/fade_manager.hpp"

#include <algorithm>
#include <utility>

#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/math/rect.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/screen.hpp"
#include "game/shell/se_manager.hpp"

namespace game {
namespace {

// A zero interval would divide by zero; it means "already there".
float Progress(float t, float interval) {
    // With an interval of 0.5, t = 0.25 gives 0.5; min keeps the result from passing 1.
    return interval > 0.0f ? std::min(t / interval, 1.0f) : 1.0f;
}

}  // namespace

// Later copies arrive with every stage scene; they give up only the component, as their object
// may carry other things.
void FadeManager::Awake() {
    if (Instance() != this) {
        engine::Destroy(this);
        // Leaving here keeps a copy from marking its object to survive loads and from making a
        // texture of its own.
        return;
    }
    SingletonBehaviour::Awake();
    engine::DontDestroyOnLoad(&gameObject());
    StartCoroutine(MakeTextureAtEndOfFrame());
}

engine::Routine FadeManager::MakeTextureAtEndOfFrame() {
    // blackTexture stays empty until the first frame ends.
    co_await engine::EndOfFrame{};
    // One pixel is enough, since OnDrawOverlay stretches it over the whole screen.
    const engine::Color32 white{255, 255, 255, 255};
    blackTexture = std::make_shared<engine::Texture>(1, 1, std::span(&white, 1), "FadeTexture");
}

void FadeManager::LoadLevel(const std::string& scene, float interval) {
    // A fade by name leaves the stage for good: the sound comes back even if this one is dropped.
    engine::AudioListener::volume = 1.0f;
    if (SEManager* se = SEManager::Instance.get(); se && se->Roll) se->Roll->Stop();
    // The name is captured by copy because the load runs many frames later, when the caller's
    // string may be gone.
    StartFade([scene] { engine::SceneManager::LoadScene(scene); }, interval);
}

// Unlike the fade by name, this one leaves the volume and the Roll sound as they are.
void FadeManager::LoadLevel(int scene, float interval) {
    StartFade([scene] { engine::SceneManager::LoadScene(scene); }, interval);
}

void FadeManager::StartFade(std::function<void()> load, float interval) {
    if (isFading) {
        engine::Log::Info("今Fadingだからダメ");
        return;
    }
    StartCoroutine(Fade(std::move(load), interval));
}

engine::Routine FadeManager::Fade(std::function<void()> load, float interval) {
    // Stays set through both halves, so a request made while the new scene is clearing is dropped
    // too.
    isFading = true;
    // The test is t <= interval, so even a zero interval makes one pass: fadeAlpha becomes 1 and a
    // frame goes by before the load.
    for (float t = 0.0f; t <= interval; t += engine::Time::deltaTime()) {
        fadeAlpha = Progress(t, interval);
        co_await engine::NextFrame{};
    }
    // Called between the two halves, when the overlay is at its strongest, so the change of scene
    // is covered.
    load();
    for (float t = 0.0f; t <= interval; t += engine::Time::deltaTime()) {
        fadeAlpha = 1.0f - Progress(t, interval);
        co_await engine::NextFrame{};
    }
    // Lets StartFade take the next request and stops the drawing, whatever small alpha the last
    // pass left.
    isFading = false;
}

void FadeManager::OnDrawOverlay(engine::RenderContext& context) {
    if (!isFading) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const engine::Vector2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    // The tint is white, so the texture keeps its colour and only fadeAlpha decides how much of
    // the scene shows through.
    context.DrawTexturedQuad(blackTexture.get(), corners, engine::Rect(0, 0, 1, 1),
                             engine::Color(1, 1, 1, fadeAlpha));
}

// Each Instantiate of this prefab makes a new object; Awake then decides whether its manager
// stays.
void RegisterFadeManager() {
    engine::Resources::Register("Prefabs/FadeManager", [](engine::Transform* parent) {
        engine::GameObject* root = engine::GameObject::Create("FadeManager", parent);
        root->AddComponent<FadeManager>();
        return root;
    });
}

}  // namespace game
