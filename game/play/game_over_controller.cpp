/*
 * Pays out the stars of a cleared stage when the panel starts, lights that many slots and passes
 * the player's choice on to the clear effect. The reward is kept in PlayerData::eachPassCoinsUnit,
 * from which a finished video pays it a second time. Slots are looked up before the rating is
 * shown, since the rating lights them.
 */
#include "game/play/game_over_controller.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/play/button_script.hpp"
#include "game/play/colorful_ball.hpp"
#include "game/play/star_sound.hpp"
#include "game/rewards/ads_show_manager.hpp"
#include "game/rewards/gray.hpp"
#include "game/save/player_data.hpp"
#include "game/save/star_rating.hpp"

namespace game {
void GameOverController::Start() {
    if (starContent) {
        // The last child is no slot, so four children give three slots. With no children the count
        // is -1 and the loop does not run.
        const int slots =
            std::min(starContent->transform().childCount() - 1, static_cast<int>(starSounds.size()));
        for (int k = 0; k < slots; ++k) {
            starSounds[k] = starContent->transform().GetChild(k)->gameObject().GetComponent<StarSound>();
        }
    }
    if (adbutton) Gray::Register(&adbutton->gameObject());
    ShowRating();
}

void GameOverController::ShowRating() {
    const int stored = PlayerData::GetCurLevelStarLevel(engine::SceneManager::GetActiveScene().name());
    // The cap also keeps the loop below within the slots.
    const int reward = std::min(stored, kMostStars);
    PlayerData::eachPassCoinsUnit = reward;
    if (rewardText) {
        // Appended rather than "+" + string: g++ 12 at -O3 misreads that insert as an overlapping copy.
        std::string text = "+";
        text += std::to_string(reward);
        rewardText->setText(text);
    }
    PlayerData::SetCoinsAmount(PlayerData::GetCoinsAmount() + reward);
    RefreshBarHearts();
    if (stored < 1) return;
    for (int k = 0; k < reward; ++k) {
        StarSound* slot = starSounds[k].get();
        if (!slot) continue;
        if (auto* image = slot->gameObject().GetComponent<engine::Image>()) image->setSprite(colorfulStar);
        slot->IsPromotion = true;
    }
}

// Without a clear effect the press does nothing.
void GameOverController::NextLevel() {
    if (ColorfulBall* effect = ColorfulBall::Instance()) effect->NextSceneClicked();
}

void GameOverController::Restart() {
    if (ColorfulBall* effect = ColorfulBall::Instance()) effect->RestartScene();
}

void GameOverController::Home() {
    if (ColorfulBall* effect = ColorfulBall::Instance()) effect->HomeSceneClicked();
}

void GameOverController::DoubleAdVideo() {
    if (doubled_) {
        engine::Log::Info("DoubleAdVideo: already doubled");
        return;
    }
    AdsShowManager::RequestVideo(
        AdsShowManager::Grant(*this, "doubled reward", [this] { AdVideoCompleted(); }));
}

void GameOverController::AdVideoCompleted() {
    // The flag is set on payment, not on request, so two videos asked for before either ends both
    // arrive here and the second must stop. With 10 hearts and 3 stars, opening gives 13 and the
    // video 16.
    if (doubled_) return;
    doubled_ = true;
    PlayerData::SetCoinsAmount(PlayerData::GetCoinsAmount() + PlayerData::eachPassCoinsUnit);
    RefreshBarHearts();
    NextLevel();
}

void GameOverController::PlaySound(int i) {
    // The index comes from animation data, so one outside the slots is ignored.
    if (i < 0 || i >= static_cast<int>(starSounds.size())) return;
    if (StarSound* slot = starSounds[i].get()) slot->Play();
}

void GameOverController::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == "PlaySound") PlaySound(event.intParameter);
}

}  // namespace game
