#include "game/play/failed_over_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/ui/button.hpp"
#include "game/play/button_script.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/rewards/ads_show_manager.hpp"
#include "game/rewards/gray.hpp"
#include "game/rewards/reminder.hpp"
#include "game/save/player_data.hpp"

namespace game {

// Hearts are taken only once the skip's load has started: a refused skip (no manager, a stage
// already cleared, a second press while the first skip is on its way) costs nothing.
void FailedOverController::ConsumeHeartSkip() {
    const int hearts = PlayerData::GetCoinsAmount();
    if (hearts < kSkipPrice) {
        Reminder::ShowNotEnoughHearts();
        return;
    }
    Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
    if (!manager) {
        engine::Log::Info("Cleaver2DDemoManager がない");
        return;
    }
    if (!manager->NextScene2()) return;
    PlayerData::SetCoinsAmount(PlayerData::GetCoinsAmount() - kSkipPrice);
    engine::PlayerPrefs::Save();
    // The bar stays in sight while the transition plays.
    RefreshBarHearts();
}

void FailedOverController::Start() {
    if (adbutton) Gray::Register(&adbutton->gameObject());
}

bool FailedOverController::AdSkip() {
    return AdsShowManager::RequestVideo(AdsShowManager::Grant(*this, "skip", [] {
        Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
        if (!manager) {
            engine::Log::Info("skip dropped: Cleaver2DDemoManager がない");
            return;
        }
        manager->NextScene2();
    }));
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
