/*
 * Runs the unlock panel from opening to payout. Enabling it fills in the stage name, so the
 * manager must have stored the name before showing the panel. The video button either starts a
 * video or shows the refusal line.
 */
#include "game/progress/one_unlock_alert.hpp"

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "game/progress/one_unlock_manager.hpp"
#include "game/rewards/hint_manager.hpp"

namespace game {
namespace {

// Searches first, inactive objects included, because the singleton accessor logs when it finds
// none.
OneUnlockManager* Manager() {
    return engine::FindObjectOfType<OneUnlockManager>(true) ? OneUnlockManager::Instance() : nullptr;
}

}  // namespace

void OneUnlockAlert::OnEnable() {
    // Hides a refusal left over from an earlier opening.
    if (noVideo) noVideo->SetActive(false);
    if (stageText) {
        OneUnlockManager* manager = Manager();
        stageText->setText(manager ? manager->unlockStageName : "");
    }
}

void OneUnlockAlert::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) CloseButton();
}

void OneUnlockAlert::VideoButton() {
    // The video runs through the hint manager, which hands the unlock back here once it has paid.
    HintManager* hints = HintManager::Instance();
    if (hints) {
        // Looks the manager up when the reward arrives, so no pointer is held while the video
        // runs.
        hints->oneUnlock = [] {
            if (OneUnlockManager* manager = Manager()) manager->OneUnlock();
        };
    }
    if (hints && hints->ShowAdReward_OneUnlock()) return;
    engine::Log::Info("OneUnlock: no rewarded video is available; stage " +
                      (Manager() ? Manager()->unlockStageName : std::string("?")) + " stays locked");
    if (noVideo) noVideo->SetActive(true);
}

void OneUnlockAlert::CloseButton() {
    if (OneUnlockManager* manager = Manager()) {
        manager->CloseAlert();
    } else {
        gameObject().SetActive(false);
    }
}

}  // namespace game
