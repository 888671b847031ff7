#include "game/play/failed_over_controller.hpp"

#include "engine/core/log.hpp"
#include "game/progress/player_data.hpp"

namespace game {

// Skipping, retrying and going home are the stage navigation's and the button bar's to do;
// until they exist these requests are only written to the log.

void FailedOverController::ConsumeHeartSkip() {
    const int hearts = PlayerData::GetCoinsAmount();
    if (hearts < kSkipPrice) {
        engine::Log::Info("ShowReminder");
        return;
    }
    PlayerData::SetCoinsAmount(hearts - kSkipPrice);
    engine::Log::Info("NextScene2");
}

void FailedOverController::AdSkip() {
    engine::Log::Info("ShowVideo AdSkip");
}

void FailedOverController::Restart(engine::GameObject*) {
    engine::Log::Info("ResettWithRotate");
}

void FailedOverController::Home() {
    engine::Log::Info("HomeScene");
}

}  // namespace game
