#include "game/online/favorite_manager.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "game/online/stage_data_save_system.hpp"
#include "game/online/user_stage_manager.hpp"
#include "game/shell/se_manager.hpp"

namespace game {

namespace {

void PlayEffect(SEManager::Effect effect) {
    if (SEManager* se = SEManager::Instance.get(); se && (se->*effect)) (se->*effect)->Play();
}

// The opened stage as the server counted it in the answer to a recorded play.
void TakeCountedState(UserStageManager& stage, const std::string& id, const nlohmann::json& answer) {
    if (!answer.is_object()) return;
    const nlohmann::json list = answer.value("FavoriteStageIDList", nlohmann::json());
    if (list.is_array()) stage.IsCurrentFovo = std::find(list.begin(), list.end(), id) != list.end();
    const nlohmann::json record = answer.value("stage", nlohmann::json());
    if (!record.is_object()) return;
    const OnlineStageRecord counted = StageDataSaveSystem::RecordFromJson(record);
    stage.CurrentCount_Played = counted.played;
    stage.CurrentCount_Completed = counted.completed;
}

}  // namespace

void FavoriteManager::Start() {
    engine::Log::Info("favo dayo");
}

void FavoriteManager::SetFavo() {
    const UserStageManager* stage = UserStageManager::Instance();
    isAlreadyFavo = stage && stage->IsCurrentFovo;
    favoButtonChange(stage && stage->PendingFovo ? *stage->PendingFovo : isAlreadyFavo);
}

void FavoriteManager::favoButtonChange(bool state) {
    nowFavo = state;
    if (Star[0]) Star[0]->SetActive(!state);
    if (Star[1]) Star[1]->SetActive(state);
    // The toggle is kept with the stage, so the clear's scene shows it and records it.
    if (UserStageManager* stage = UserStageManager::Instance()) {
        if (state == stage->IsCurrentFovo) {
            stage->PendingFovo.reset();
        } else {
            stage->PendingFovo = state;
        }
    }
}

void FavoriteManager::FavoriteButtonPressed() {
    PlayEffect(&SEManager::Pon_Delete);
    favoButtonChange(true);
}

void FavoriteManager::NotFavoriteButonPressed() {
    PlayEffect(&SEManager::Click);
    favoButtonChange(false);
}

void FavoriteManager::FavoCheckInBack(bool isCompleted) {
    UserStageManager* stage = UserStageManager::Instance();
    if (!stage || !stage->CurrentIsReleased) {
        engine::Log::Info("リリースされてないからファボチェックなし");
        return;
    }
    const bool wasFavo = isAlreadyFavo;
    const bool favo = nowFavo;
    if (wasFavo && !favo) {
        engine::Log::Info("クリア すでにファボしていたが ファボを解除する 場合");
    } else if (!wasFavo && favo) {
        engine::Log::Info("クリア ファボをしていなかったが ファボをする 場合");
    } else {
        engine::Log::Info("クリア ファボに変化がない 場合");
    }
    // The change is on its way: the next lap starts from it, so it is never counted twice.
    stage->IsCurrentFovo = favo;
    stage->PendingFovo.reset();
    isAlreadyFavo = favo;

    stage->AttachAsBrowser();
    const std::string id = stage->CurrentStageID;
    engine::Ref<UserStageManager> held = stage;
    StageDataSaveSystem::PlayedCountUp_CurrentStage(isCompleted, !wasFavo && favo, wasFavo && !favo,
                                                    [held, id, wasFavo, favo](const OnlineAnswer& answer) {
                                                        // The player may have left for another stage
                                                        // meanwhile; that one is not this answer's.
                                                        if (!held || held->CurrentStageID != id) return;
                                                        if (answer.ok()) {
                                                            TakeCountedState(*held, id, answer.json);
                                                            return;
                                                        }
                                                        // Not recorded: the toggle waits for the next
                                                        // recorded play.
                                                        held->IsCurrentFovo = wasFavo;
                                                        if (favo != wasFavo) held->PendingFovo = favo;
                                                    });
}

}  // namespace game
