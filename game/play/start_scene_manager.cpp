#include "game/play/start_scene_manager.hpp"

#include <nlohmann/json.hpp>

#include "engine/app/application.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"
#include "game/shell/main_sound_script.hpp"

namespace game {
namespace {

constexpr const char* kHomeScene = "Home";
constexpr int kFirstTrack = 0;

}  // namespace

void StartSceneManager::Awake() {
    Instance = this;
}

void StartSceneManager::Start() {
    // The start screen is quiet until the player's first cut.
    if (MainSoundScript* music = MainSoundScript::Instance(); music && !sliding_) {
        if (music->AS) music->AS->Stop();
        music->setEnabled(false);
        heldMusic_ = music;
    }
    loadRequest = engine::SceneManager::LoadSceneAsync(kHomeScene);
    if (loadRequest) loadRequest->allowSceneActivation = false;
}

void StartSceneManager::Update() {
    // Back on the start screen leaves the game, as it does on a phone's first screen.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::Application::Quit();
}

void StartSceneManager::OnDestroy() {
    if (heldMusic_) heldMusic_->setEnabled(true);
}

void StartSceneManager::MoveCutStartUnder() {
    if (sliding_) return;
    sliding_ = true;
    if (MainSoundScript* music = MainSoundScript::Instance()) {
        // The playlist goes on from the first track once this one ends.
        music->index = kFirstTrack;
        music->Play(kFirstTrack);
        // Play leaves a track that is already loaded as it is, even stopped.
        if (music->AS && !music->AS->isPlaying()) music->AS->Play();
    }
    StartCoroutine(SlideAway());
}

// The home screen is let in before the slide's last 0.2 s: by then the in-out curve has
// covered all but a fraction of a pixel, and the player does not wait on a screen at rest.
engine::Routine StartSceneManager::SlideAway() {
    co_await engine::WaitForSeconds{kSlideDelay};
    if (cutStartUnder && position2) {
        engine::Tween::MoveY(cutStartUnder->transform(), position2->transform().position().y, kSlideSeconds)
            .SetEase(engine::Ease::InOutQuint);
    } else {
        engine::Log::Warning("the start screen has nothing to slide away");
    }
    co_await engine::WaitForSeconds{kHomeAfterSlideStart};
    homeScene();
}

void StartSceneManager::homeScene() {
    if (loadRequest) {
        loadRequest->allowSceneActivation = true;
        return;
    }
    // The background load was refused (and said why); a plain load is the last way home.
    engine::SceneManager::LoadScene(kHomeScene);
}

void StartSceneManager::Describe(nlohmann::json& fields) const {
    fields["sliding"] = sliding_;
    fields["homeLoaded"] = static_cast<bool>(loadRequest);
    fields["homeAllowed"] = loadRequest && loadRequest->allowSceneActivation;
}

}  // namespace game
