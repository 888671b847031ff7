#include "game/play/failed_over_controller.hpp"

#include "engine/core/log.hpp"
#include "game/play/button_script.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/save/player_data.hpp"

namespace game {

// Hearts are taken only once the skip's load has started: a refused skip (no manager, a stage
// already cleared, a second press while the first skip is on its way) costs nothing.
void FailedOverController::ConsumeHeartSkip() {
    const int hearts = PlayerData::GetCoinsAmount();
    if (hearts < kSkipPrice) {
        engine::Log::Info("ShowReminder");
        return;
    }
    Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
    if (!manager) {
        engine::Log::Info("Cleaver2DDemoManager がない");
        return;
    }
    if (!manager->NextScene2()) return;
    PlayerData::SetCoinsAmount(PlayerData::GetCoinsAmount() - kSkipPrice);
    // The bar stays in sight while the transition plays.
    RefreshBarHearts();
}

// The advertising scheduler is not wired yet; its rewarded video would call NextScene2.
void FailedOverController::AdSkip() {
    engine::Log::Info("ShowVideo AdSkip");
}

// Without a bar (a scene built without one) the stage still reloads, only without the spin.
void FailedOverController::Restart(engine::GameObject* obj) {
    Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
    if (!manager) return;
    if (manager->buttonScript) {
        manager->buttonScript->ResettWithRotate(obj);
    } else {
        manager->ResetScene();
    }
}

void FailedOverController::Home() {
    if (Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get()) manager->HomeScene();
}

}  // namespace game
