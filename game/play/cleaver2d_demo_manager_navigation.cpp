#include "game/play/cleaver2d_demo_manager.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/save/pref_keys.hpp"
#include "game/shell/fade_manager.hpp"
#include "game/shell/game_speed.hpp"
#include "game/shell/scene_transition_manager.hpp"
#include "game/shell/se_manager.hpp"

namespace game {
namespace {

constexpr float kWhiteFadeSeconds = 0.5f;

bool AtNormalSpeed() {
    return engine::Time::timeScale() == static_cast<float>(GameSpeed::SpeedScale);
}

}  // namespace

// The aiming sound stops with a request made while the finger is still down.
void Cleaver2DDemoManager::NavigationSound() {
    SEManager* effects = SEManager::Instance.get();
    if (!effects) return;
    if (effects->Cutter) effects->Cutter->Stop();
    if (effects->Button) effects->Button->Play();
}

void Cleaver2DDemoManager::NextScene() {
    if (IsBallBumped) return;
    NavigationSound();
    if (LoadPending()) return;
    int next = ReadPref(pref_keys::kNowIndex) + 1;
    if (next >= engine::SceneManager::sceneCountInBuildSettings()) next = 0;
    LoadThroughFade(next, kWhiteFadeSeconds);
}

bool Cleaver2DDemoManager::NextScene_Direct() {
    if (IsBallBumped) return false;
    NavigationSound();
    if (LoadPending()) return false;
    const std::string name = LevelLockChecker::NextSceneName();
    SkipOneUnlock(name);
    return LoadThroughTransition(name);
}

// The skipped stage stays uncleared; the next one becomes playable through its own status.
void Cleaver2DDemoManager::SkipOneUnlock(const std::string& unlockStageName) {
    const std::string key = pref_keys::StatusKey(unlockStageName, LevelLockChecker::IsUpsideDown());
    if (engine::PlayerPrefs::GetInt(key, stage_status::kLocked) != stage_status::kCleared) {
        engine::PlayerPrefs::SetInt(key, stage_status::kUnlocked);
    }
    WritePref(pref_keys::kCamPosiData, 1);
}

void Cleaver2DDemoManager::BackScene() {
    if (IsBallBumped) return;
    // In a test play, back is back to editing, not to another scene.
    if (inEditor && editorBack) {
        editorBack();
        return;
    }
    NavigationSound();
    if (LoadPending()) return;
    const int now = ReadPref(pref_keys::kNowIndex);
    if (now == kNoBackSceneIndex) {
        engine::Log::Info("このシーンでは戻れない");
        return;
    }
    LoadAtOnce(now - 1);
}

// A retry while the finger still aims skips the fade: the slowed scene would drag it out.
void Cleaver2DDemoManager::ResetScene() {
    if (IsBallBumped) return;
    // A test play is retried in place: the editor rebuilds the stage it captured.
    if (inEditor && editorRetry) {
        editorRetry();
        return;
    }
    NavigationSound();
    if (LoadPending()) return;
    const int now = ReadPref(pref_keys::kNowIndex);
    if (AtNormalSpeed()) {
        LoadThroughFade(now, kWhiteFadeSeconds);
        return;
    }
    GameSpeed::SetNormalSpeed();
    LoadAtOnce(now);
}

// The sound comes with OnHomeScene.
void Cleaver2DDemoManager::HomeScene() {
    if (IsBallBumped) return;
    OnHomeScene();
}

void Cleaver2DDemoManager::HomeScene(bool isBallBumped) {
    IsBallBumped = isBallBumped;
    if (!isBallBumped) OnHomeScene();
}

void Cleaver2DDemoManager::OnHomeScene() {
    NavigationSound();
    if (LoadPending()) return;
    if (engine::Time::timeScale() < static_cast<float>(GameSpeed::SpeedScale)) GameSpeed::SetNormalSpeed();
    LoadThroughTransition("Home");
}

void Cleaver2DDemoManager::LoadAtOnce(int buildIndex) {
    Request({engine::SceneManager::NameOfBuildIndex(buildIndex), SceneRequest::Kind::AtOnce});
}

// Without the shared helpers (a scene built without them) the load happens at once. So does the
// refusal of a scene that is not there (the list names stages not built yet): a fade would only
// hide, half a second later, a load that could never happen.
void Cleaver2DDemoManager::LoadThroughFade(int buildIndex, float seconds) {
    SceneRequest request{engine::SceneManager::NameOfBuildIndex(buildIndex), SceneRequest::Kind::Fade,
                         seconds};
    FadeManager* fade = FadeManager::Instance();
    if (!fade || !engine::SceneManager::IsRegistered(request.scene)) {
        Request(request);
        return;
    }
    // A fade already running drops this one, so nothing is pending on its account.
    if (!fade->isFading) sceneRequest_ = request;
    fade->LoadLevel(buildIndex, seconds);
}

bool Cleaver2DDemoManager::LoadThroughTransition(const std::string& name) {
    SceneRequest request{name, SceneRequest::Kind::Transition};
    SceneTransitionManager* transition = SceneTransitionManager::Instance();
    if (!transition) return Request(request);
    sceneRequest_ = request;
    if (transition->SceneLoad(name)) return true;
    LoadFailed();
    return false;
}

// Noted before the load: outside a frame a successful load unloads this manager before it returns.
bool Cleaver2DDemoManager::Request(SceneRequest request) {
    sceneRequest_ = request;
    if (engine::SceneManager::LoadScene(request.scene)) return true;
    LoadFailed();
    return false;
}

// A load that did not start leaves the player in the stage, so the way out must stay open.
void Cleaver2DDemoManager::LoadFailed() {
    engine::Log::Warning("scene \"" + sceneRequest_->scene +
                         "\" did not load; the stage stays and takes the next request");
    sceneRequest_.reset();
}

}  // namespace game
