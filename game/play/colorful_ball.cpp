/*
 * Plays out the end of a cleared stage as a chain of animation events. The clip's events arrive by
 * name in OnAnimationEvent, and ShowOverPlane either stops the clip under the clear panel or, in
 * the Editor scene, lets it run on. A scene choice starts a load that is held back through asyOp,
 * then sets the clip going again. SceneMove lets that load through, so it has to be started before
 * that event fires.
 */
#include "game/play/colorful_ball.hpp"

#include <functional>
#include <string_view>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/tween/tween.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/rewards/ads_show_manager.hpp"
#include "game/rewards/analysis_manager.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/shell/se_manager.hpp"
#include "game/shell/vibe.hpp"

namespace game {
namespace {

std::string ActiveSceneName() {
    return engine::SceneManager::GetActiveScene().name();
}

}  // namespace

void ColorfulBall::Start() {
    ator = gameObject().GetComponent<engine::Animation>();
    StartCoroutine(Vibrate());
    if (Cam_ColorfulBall.empty()) return;
    if (engine::GameObject* camera = engine::Resources::Instantiate(Cam_ColorfulBall)) {
        camera->transform().setPosition({0, 0, -10});
        camera->transform().setRotation(0);
    }
}

// Real time: the clear may come while the finger still slows the stage.
engine::Routine ColorfulBall::Vibrate() {
    co_await engine::WaitForSecondsRealtime{kVibrateDelaySeconds};
    HapticPulse();
}

void ColorfulBall::OnAnimationEvent(const engine::AnimationEvent& event) {
    using Handler = void (ColorfulBall::*)();
    // The strings have to match the event names in the clip exactly. An event whose name is not in
    // the table is ignored without a log line.
    static const std::pair<std::string_view, Handler> kHandlers[] = {
        {"SceneMoveAnimStart", &ColorfulBall::SceneMoveAnimStart},
        {"ShowOverPlane", &ColorfulBall::ShowOverPlane},
        {"SceneMove", &ColorfulBall::SceneMove},
        {"OpenSoundPlay", &ColorfulBall::OpenSoundPlay},
        {"SceneMoveAnimFinish", &ColorfulBall::SceneMoveAnimFinish},
        {"SendAnalytics", &ColorfulBall::SendAnalytics},
    };
    for (const auto& [name, handler] : kHandlers) {
        if (event.functionName == name) {
            std::invoke(handler, this);
            return;
        }
    }
}

void ColorfulBall::SceneMoveAnimStart() {
    // The object has to outlive the scene it was made in, or the scene change would destroy it
    // before OpenSoundPlay and SceneMoveAnimFinish could run.
    engine::DontDestroyOnLoad(&gameObject());
    engine::Tween::Move(transform(), {0, 0, 0}, 1.0f);
    if (SEManager* se = SEManager::Instance.get(); se && se->Cleared) se->Cleared->Play();
}

void ColorfulBall::ShowOverPlane() {
    engine::Log::Info("ShowOverPlane");
    // A test play's clear has no panel of its own: the effect carries on into the cleared-editor
    // scene, which offers the ways on.
    if (ActiveSceneName() == "Editor") {
        const Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
        // The clip isn't paused on this path, so the held load simply waits for SceneMove. With
        // clearIgnored set, no load starts here.
        if (!(manager && manager->clearIgnored)) LoadSceneAsyncClicked("Cleared_Editor");
        return;
    }
    // Speed zero holds the clip short of SceneMove, so the stage stays open until Resume sets the
    // speed back to 1.
    if (ator) ator->setSpeed(0);
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    engine::Resources::Instantiate("Prefabs/GameOverPlane", canvas ? &canvas->transform() : nullptr);
    // With the body gone and the collider off, physics no longer competes with the tween that
    // slides the ball down.
    if (auto* body = gameObject().GetComponent<engine::Rigidbody2D>()) engine::Destroy(body);
    if (auto* collider = gameObject().GetComponent<engine::Collider2D>()) collider->setEnabled(false);
    engine::Tween::Move(transform(), {0, -10, 0}, 0.5f);
    AdsShowManager::RequestOverScreenAds();
    AnalysisManager::FinishLevel("lvl " + ActiveSceneName());
}

void ColorfulBall::SceneMove() {
    if (asyOp) asyOp->allowSceneActivation = true;
}

void ColorfulBall::OpenSoundPlay() {
    if (SEManager* se = SEManager::Instance.get(); se && se->Open) se->Open->Play();
}

void ColorfulBall::SceneMoveAnimFinish() {
    engine::Destroy(&gameObject());
}

void ColorfulBall::SendAnalytics() {
    const int level = LevelLockChecker::LevelFromName(LevelLockChecker::PreSceneName.value());
    // Integer division picks the key and the remainder the value: level 37 gives "3level_id_per10"
    // with 7.
    const std::string key = std::to_string(level / 10) + "level_id_per10";
    dict[key] = level % 10;
    AnalysisManager::SendEvent("LevelPer10_1st", dict);
}

void ColorfulBall::LoadSceneAsyncClicked(const std::string& sceneName) {
    asyOp = engine::SceneManager::LoadSceneAsync(sceneName);
    // Holds the loaded scene back until SceneMove. A null operation is left in asyOp, and
    // SceneMove then does nothing.
    if (asyOp) asyOp->allowSceneActivation = false;
}

void ColorfulBall::NextSceneClicked() {
    // The load comes before Resume so that asyOp is already set when the restarted clip reaches
    // SceneMove.
    LoadSceneAsyncClicked(LevelLockChecker::NextSceneName());
    Resume();
}

void ColorfulBall::RestartScene() {
    LoadSceneAsyncClicked(ActiveSceneName());
    Resume();
}

void ColorfulBall::HomeSceneClicked() {
    LoadSceneAsyncClicked("Home");
    Resume();
}

void ColorfulBall::Resume() {
    if (ator) ator->setSpeed(1);
}

}  // namespace game
