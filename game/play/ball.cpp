/*
 * Turns the first contact of this ball with Ball_B into a cleared stage. Awake and Start note the
 * stage name, reset speed and sound, and find the other ball. The collision handler then decides
 * whether the contact counts, stores the stars, lets MergeBalls swap both balls for the effect,
 * and lets RecordClear save the status and inform the manager. The manager is optional throughout.
 */
#include "game/play/ball.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/play/colorful_ball.hpp"
#include "game/play/failed_over_controller.hpp"
#include "game/rewards/skin_changer_manager.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/save/player_data.hpp"
#include "game/save/pref_keys.hpp"
#include "game/save/star_rating.hpp"
#include "game/shell/game_speed.hpp"
#include "game/shell/se_manager.hpp"

namespace game {
namespace {

std::string ActiveSceneName() {
    return engine::SceneManager::GetActiveScene().name();
}

void StopRoll() {
    if (SEManager* se = SEManager::Instance.get(); se && se->Roll) se->Roll->Stop();
}

}  // namespace

void Ball::Awake() {
    LevelLockChecker::PreSceneName = ActiveSceneName();
}

void Ball::Start() {
    GameSpeed::SetNormalSpeed();
    StopRoll();
    ball_B = engine::GameObject::Find("Ball_B");
    engine::Log::Info(ball_B ? "Ball_B あった" : "Ball_B なかった");
    Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
    // Needs the lookup above first, as Ball_B is passed along too; it goes as a pointer because it
    // may be null.
    if (!inEditor && !(manager && manager->inEditor) && engine::FindObjectOfType<SkinChangerManager>(true))
        ApplyBallSkin(gameObject(), ball_B.get());
}

void Ball::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // A contact refused here leaves isFirst true, so a later one can still clear the stage.
    if (!isFirst || engine::FindObjectOfType<FailedOverController>() ||
        collision.gameObject().name() != "Ball_B") {
        return;
    }
    isFirst = false;
    // isFirst has already dropped, so a contact made while an effect is present uses up this
    // ball's clear with nothing rated or recorded.
    if (engine::FindObjectOfType<ColorfulBall>()) return;

    Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
    // A stage of 5 cuts with 2 left rates 2 stars; without a manager there is nothing to count and
    // the rating is 3.
    const int stars = manager ? RateStars(manager->totalOpportunities, manager->CutsLeftToRate()) : 3;
    PlayerData::SetStarLevel(ActiveSceneName(), stars);
    MergeBalls(collision.gameObject());
    GameSpeed::SetNormalSpeed();
    RecordClear();
}

void Ball::MergeBalls(engine::GameObject& other) {
    StopRoll();
    const engine::Vector3 a = transform().position();
    const engine::Vector3 b = other.transform().position();
    const engine::Vector3 middle((a.x + b.x) / 2, (a.y + b.y) / 2, 0);
    if (SEManager* se = SEManager::Instance.get(); se && se->Pon_Delete) se->Pon_Delete->Play();

    // Both are placed before they wake: the burst flies from where it is when it wakes.
    engine::Runtime& runtime = engine::Runtime::Current();
    runtime.BeginBuild();
    if (engine::GameObject* burst = engine::Resources::Instantiate("Prefabs/BumpParticle")) {
        burst->transform().setPosition(middle);
    }
    if (engine::GameObject* effect = engine::Resources::Instantiate("Prefabs/Ball_Colorful")) {
        effect->transform().setPosition(middle);
        effect->setName("Ball_Colorful");
    }
    runtime.EndBuild();
    // The balls are switched off and not destroyed, so this object stays valid for the handler,
    // which still has to call RecordClear.
    other.SetActive(false);
    gameObject().SetActive(false);
}

void Ball::RecordClear() {
    Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
    // Only a numbered stage has a status to keep; a player's stage played as a scene of its own
    // would leave a key named after that scene.
    if (!inEditor && !(manager && manager->isPlayerStage)) {
        engine::PlayerPrefs::SetInt(pref_keys::StatusKey(ActiveSceneName(), LevelLockChecker::IsUpsideDown()),
                                    stage_status::kCleared);
        // Written out at once, so that the clear survives a crash right after it.
        engine::PlayerPrefs::Save();
    }
    if (!manager) return;
    // By now the balls have merged and the stars are stored; an ignored clear merely keeps the
    // manager from hearing of it.
    if (inEditor && manager->clearIgnored) return;
    if (manager->inputSupporter) manager->inputSupporter->SetActive(false);
    manager->DelRestButton();
    manager->IsBallBumped = true;
}

}  // namespace game
