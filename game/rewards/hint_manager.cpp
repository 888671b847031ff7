/*
 * Drives a stage's hint menu, its offers, alerts and loading panel, and decides what Escape
 * closes. An offer either spends hearts at once or goes to AdsShowManager as a Grant owned by this
 * object, whose lambda does the work when the reward arrives. Effects on the stage go through
 * RewardStage::Current(), asked for at each use because there may be none. ShowMenu and CloseMenu
 * keep menuOpen_, LoadStart and LoadFinish keep isLoading, and the Escape checks read both.
 */
#include "game/rewards/hint_manager.hpp"

#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/rewards/ads_show_manager.hpp"
#include "game/rewards/log_util.hpp"
#include "game/rewards/reminder.hpp"
#include "game/rewards/reward_stage.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/save/player_data.hpp"
#include "game/save/pref_keys.hpp"
#include "game/shell/se_manager.hpp"

namespace game {
namespace {

constexpr float kShowSeconds = 0.3f;
constexpr float kHideSeconds = 0.2f;

// The sound is chosen by a pointer to a member of SEManager, so one function serves them all; a
// missing manager or source leaves it silent.
void Effect(SEManager::Effect effect, bool play) {
    SEManager* se = SEManager::Instance.get();
    engine::AudioSource* source = se ? (se->*effect).get() : nullptr;
    if (!source) return;
    if (play) {
        source->Play();
    } else {
        source->Stop();
    }
}

void SetButtonEnabled(const engine::Ref<engine::GameObject>& object, bool enabled) {
    if (!object) return;
    if (auto* button = object->GetComponent<engine::Button>()) button->setInteractable(enabled);
}

bool Showing(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

bool Showing(const engine::Ref<UITimer>& timer) {
    return timer && timer->gameObject().activeInHierarchy();
}

std::string StageName() {
    return engine::SceneManager::GetActiveScene().name();
}

}  // namespace

void HintManager::Start() {
    if (hintButton && hintButton->GetComponent<engine::Image>()) StartCoroutine(Pulse());
}

// Swells the hint button now and then, so that a player who is stuck notices it. The pauses are
// on real time, the swings on game time.
engine::Routine HintManager::Pulse() {
    while (true) {
        co_await engine::WaitForSecondsRealtime{kPulseWaitSeconds};
        // The button can be destroyed during any of the waits, so it is tested again before target
        // is used. Returning here ends the pulsing for good.
        if (!hintButton) co_return;
        engine::Transform& target = hintButton->transform();
        engine::Tween::Scale(target, engine::Vector3{kPulseScale, kPulseScale, 1.0f}, 1.0f);
        co_await engine::WaitForSeconds{1.0f};
        if (!hintButton) co_return;
        engine::Tween::Scale(target, engine::Vector3{1.0f, 1.0f, 1.0f}, 1.0f)
            .SetLoops(kPulseSwings, engine::LoopType::Yoyo);
        // Each swing lasts one second, so the wait in seconds equals the number of swings: 4
        // swings would need 4 seconds.
        co_await engine::WaitForSeconds{static_cast<float>(kPulseSwings)};
        if (!hintButton) co_return;
        // The swings run from the swollen size to 1 and back, so an even number of them ends
        // swollen; this last tween brings the button to rest.
        engine::Tween::Scale(target, engine::Vector3{1.0f, 1.0f, 1.0f}, 1.0f);
        co_await engine::WaitForSeconds{1.0f};
    }
}

bool HintManager::HintOwned() {
    // Ownership is stored per scene name. A missing key reads as 0, and only 1 counts as owned.
    return engine::PlayerPrefs::GetInt(pref_keys::HaveHintKey(StageName()), 0) == 1;
}

void HintManager::ShowMenu() {
    Effect(&SEManager::Cutter, false);
    Effect(&SEManager::Slide, true);
    SetButtonEnabled(hintButton, false);
    if (RewardStage* stage = RewardStage::Current()) stage->SetMenuShowing(true);
    menuOpen_ = true;
    if (hintMenuBackground) hintMenuBackground->SetActive(true);
    if (!hintMenu) return;
    engine::Transform& menu = hintMenu->transform();
    // A closing slide may still be running when the menu is opened again; left alive, it would
    // pull the menu back out.
    engine::Tween::Kill(menu);
    hintMenu->SetActive(true);
    if (startPosi) {
        menu.setPosition(startPosi->transform().position());
        menu.setRotation(startPosi->transform().rotation());
    }
    if (endPosi) {
        engine::Tween::Move(menu, endPosi->transform().position(), kShowSeconds).SetUpdate(true);
        engine::Tween::Rotate(menu, endPosi->transform().rotation(), kShowSeconds).SetUpdate(true);
    }
}

void HintManager::CloseMenu() {
    // Several paths end in a close, so a repeated call must not play the sound or tell the stage
    // again.
    if (!menuOpen_) return;
    menuOpen_ = false;
    Effect(&SEManager::Cutter, false);
    Effect(&SEManager::Slide2, true);
    SetButtonEnabled(hintButton, true);
    if (RewardStage* stage = RewardStage::Current()) stage->SetMenuShowing(false);
    // The callback holds its own reference and not this, so it does not depend on the manager when
    // the slide ends; its test covers a background destroyed meanwhile.
    engine::Ref<engine::GameObject> background = hintMenuBackground;
    auto hideBackground = [background] {
        if (background) background->SetActive(false);
    };
    // With no slide there is no tween whose end could hide the background, so it is hidden at
    // once.
    if (!hintMenu || !startPosi) {
        hideBackground();
        return;
    }
    engine::Transform& menu = hintMenu->transform();
    engine::Tween::Kill(menu);
    engine::Tween::Move(menu, startPosi->transform().position(), kHideSeconds).SetUpdate(true);
    // Both tweens last kHideSeconds, so one callback on the rotation marks the end of the whole
    // slide.
    engine::Tween::Rotate(menu, startPosi->transform().rotation(), kHideSeconds)
        .SetUpdate(true)
        .OnComplete(hideBackground);
}

void HintManager::RevealHint() {
    if (RewardStage* stage = RewardStage::Current()) stage->ShowHint();
    CloseMenu();
}

void HintManager::ConsumptionHeartAddHint() {
    if (HintOwned()) {
        LogUtil::Debug("ヒントはもう持っている: free");
        RevealHint();
        return;
    }
    const int hearts = PlayerData::GetCoinsAmount();
    // Exactly the price is enough and leaves zero hearts. The save comes last, so it takes in the
    // lowered balance along with the reveal.
    if (hearts >= kPrice) {
        PlayerData::SetCoinsAmount(hearts - kPrice);
        RevealHint();
        if (RewardStage* stage = RewardStage::Current()) stage->RefreshHeartText();
        engine::PlayerPrefs::Save();
        return;
    }
    Reminder::ShowNotEnoughHearts();
    CloseMenu();
}

bool HintManager::ShowAdReward() {
    LogUtil::Debug("ShowAdReward_Hint");
    if (HintOwned()) {
        // An owned hint is shown without a video, so true does not prove that one was played.
        RevealHint();
        return true;
    }
    // Naming this object as the owner is what allows the lambda to capture this: Grant does not
    // call it once the manager is gone. A refused offer leaves the menu open.
    return AdsShowManager::RequestVideo(AdsShowManager::Grant(*this, "hint", [this] { RevealHint(); }));
}

void HintManager::ConsumptionHeartAddCutCount() {
    if (RewardStage* stage = RewardStage::Current()) {
        stage->BuyCuts(1, kPrice);
        engine::PlayerPrefs::Save();
    }
    CloseMenu();
}

bool HintManager::AddCuterNumAdVideo() {
    return AdsShowManager::RequestVideo(AdsShowManager::Grant(*this, "extra cut", [this] {
        if (RewardStage* stage = RewardStage::Current()) stage->AddFreeCuts(1);
        CloseMenu();
    }));
}

bool HintManager::ShowAdReward_Skip() {
    LogUtil::Debug("ShowAdReward_Skip");
    return AdsShowManager::RequestVideo(AdsShowManager::Grant(*this, "skip", [this] {
        // The alert closes even when no stage is left to skip.
        if (skipTimer) skipTimer->CloseAlert();
        RewardStage* stage = RewardStage::Current();
        if (!stage) {
            LogUtil::Debug("skip dropped: no stage");
            return;
        }
        stage->SkipStage();
    }));
}

bool HintManager::ShowAdReward_OneUnlock() {
    return AdsShowManager::RequestVideo(AdsShowManager::Grant(*this, "stage unlock", [this] {
        // Read when the reward arrives and not when the video is asked for, so a handler set in
        // between is used.
        if (oneUnlock) {
            oneUnlock();
        } else {
            LogUtil::Debug("stage unlock dropped: no unlock manager");
        }
    }));
}

void HintManager::ShowAdReward_TimeUnlock() {
    LogUtil::Debug("ShowAdReward_TimeUnlock");
    // Must come before the routine starts, because LoadingWait tests isLoading before its first
    // wait and would otherwise finish straight away.
    LoadStart();
    StartCoroutine(LoadingWait());
}

engine::Routine HintManager::LoadingWait() {
    while (isLoading) co_await engine::WaitForSecondsRealtime{kLoadingCheckSeconds};
    // Also reached when Escape has already called LoadFinish through EspCheck_Home; the call below
    // then just repeats the same state.
    LogUtil::Debug("ロードが終了しているので終わり。");
    LoadFinish();
}

void HintManager::GetHint(int num) {
    LogUtil::Debug(std::to_string(num) + "ヒントゲット");
    // Adds to the stored count, so 2 stored and 3 gained give 5. It is saved before the stage is
    // asked for, so the gain holds even without a bar to show it.
    const int remain = ReadPref(pref_keys::kRemainHint) + num;
    WritePref(pref_keys::kRemainHint, remain);
    engine::PlayerPrefs::Save();
    RewardStage* stage = RewardStage::Current();
    if (stage && stage->HasBar()) stage->UpdateHint(remain);
}

bool HintManager::SkipAlertPossible() const {
    return LevelLockChecker::ExistsNextLevel();
}

void HintManager::ShowAlert_Skip_NoCountDown() {
    LogUtil::Debug("ShowAlert_Skip");
    if (SkipAlertPossible() && skipTimer) skipTimer->Popup();
}

void HintManager::ShowAlert_Skip() {
    ShowAlert_Skip_NoCountDown();
    if (SkipAlertPossible() && skipTimer) skipTimer->CountDownStart();
}

void HintManager::ShowAlert_FreeHint() {
    LogUtil::Debug("ShowAlert_FreeHint");
    // A count equal to kInfiniteHints still gets the offer; only a higher one skips it.
    if (ReadPref(pref_keys::kRemainHint) > kInfiniteHints) {
        LogUtil::Debug("すでにヒントをいっぱい持っているから不必要。");
        return;
    }
    if (!freeHintTimer) return;
    freeHintTimer->Popup();
    freeHintTimer->CountDownStart();
}

void HintManager::LoadStart() {
    isLoading = true;
    if (loadingPanel) loadingPanel->SetActive(true);
}

void HintManager::LoadFinish() {
    isLoading = false;
    if (loadingPanel) loadingPanel->SetActive(false);
}

bool HintManager::EspCheck_Home() {
    // True means that the key press is still unused and the caller may act on it; false means that
    // it went into closing the loading panel.
    if (!isLoading) return true;
    LoadFinish();
    return false;
}

bool HintManager::EspCheck_InGame() {
    // One press closes at most one thing, in the order tested here. With the hint menu and the
    // skip alert both up, the first press closes the menu and the second the alert; true comes
    // back only when nothing was left to close.
    if (!EspCheck_Home()) return false;
    // The background stays visible until the closing slide ends, though menuOpen_ is already
    // false, so a press during the slide passes on to the next check.
    if (Showing(hintMenuBackground) && menuOpen_) {
        CloseMenu();
        return false;
    }
    RewardStage* stage = RewardStage::Current();
    // True only with a stage present, so the calls below that test bar first need no null check of
    // their own.
    const bool bar = stage && stage->HasBar();
    if (bar && stage->CloseSkinMenu()) return false;
    if (Showing(skipTimer)) {
        skipTimer->CloseAlert();
        return false;
    }
    if (Showing(freeHintTimer)) {
        freeHintTimer->CloseAlert();
        return false;
    }
    if (bar && stage->HideReviewPanel()) return false;
    return true;
}

}  // namespace game
