/*
 * Loads, shows and retries the three kinds of advertisement through the host. Start asks for
 * whatever is not loaded yet; each request carries an AdsController, whose callbacks come back
 * here to show a loaded banner or to start a delay routine after a failure. An offer passes from
 * RequestVideo to ShowVideo, which gives the completion to the listener of that show, so payment
 * waits for the host's reward report unless isTest pays directly. Grant wraps such a completion
 * with a check on its owner and a save.
 */
#include "game/rewards/ads_show_manager.hpp"

#include <memory>
#include <utility>

#include "engine/host/host_services.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/screen.hpp"
#include "game/rewards/ads_controller.hpp"
#include "game/rewards/log_util.hpp"
#include "game/rewards/reminder.hpp"

namespace game {
namespace {

// For rewarded and banner loads: with no type and no completion, its interstitial callbacks do
// nothing and a reward reported to it pays nothing.
std::shared_ptr<AdsController> Plain() {
    return std::make_shared<AdsController>();
}

std::shared_ptr<AdsController> Interstitial(AdsType type) {
    return std::make_shared<AdsController>(0, type);
}

}  // namespace

// Looked up anew at each use, also after a delay, because the host may be missing by then; a null
// result has to be tested before use.
engine::AdHost* AdsShowManager::Host() {
    engine::HostServices* host = engine::HostServices::Current();
    return host ? &host->ads() : nullptr;
}

bool AdsShowManager::IsLoaded(const std::string& pid) {
    engine::AdHost* host = Host();
    return host && host->IsLoaded(pid);
}

void AdsShowManager::Start() {
    // isTest has to be set before Start runs, or the first loads go out anyway.
    if (isTest) return;
    engine::AdHost* host = Host();
    if (!host) return;
    if (!host->IsLoaded(kRewardedVideo)) host->LoadRewardedVideo(kRewardedVideo, Plain());
    if (!host->IsLoaded(kBanner)) host->LoadBanner(kBanner, engine::Screen::width(), kBannerHeight, Plain());
    if (!host->IsLoaded(kInterstitial))
        host->LoadInterstitial(kInterstitial, Interstitial(AdsType::OverScreenAds));
}

void AdsShowManager::OverScreenAds() {
    if (isTest) return;
    engine::AdHost* host = Host();
    if (!host) return;
    // Either shows now or loads for a later request: when a load asked for here arrives, nothing
    // shows it until the next call. After a show, the reload comes from the listener's close
    // callback.
    if (host->IsLoaded(kInterstitial)) {
        host->ShowInterstitial(kInterstitial);
        LogUtil::Debug("ShowInterstitial i");
    } else {
        host->LoadInterstitial(kInterstitial, Interstitial(AdsType::OverScreenAds));
        LogUtil::Debug("Interstitial i is not ready");
    }
}

void AdsShowManager::ScreenAds() {
    // isTest is not consulted here, so in test mode a pause still shows or loads an interstitial.
    // It shares its id with OverScreenAds, so either method may show what the other one loaded.
    engine::AdHost* host = Host();
    if (!host) return;
    if (host->IsLoaded(kInterstitial)) {
        host->ShowInterstitial(kInterstitial);
        LogUtil::Debug("ShowPauseInterstitial i");
    } else {
        host->LoadInterstitial(kInterstitial, Interstitial(AdsType::PauseScreenAds));
        LogUtil::Debug("PauseInterstitial i is not ready");
    }
}

bool AdsShowManager::ShowVideo(std::function<void()> onComplete) {
    // Test mode pays before the call returns, while a real video pays later from its listener, so
    // callers must cope with both orders.
    if (isTest) {
        LogUtil::Debug("Test");
        if (onComplete) onComplete();
        return true;
    }
    engine::AdHost* host = Host();
    // A card already on screen would refuse the show, and its close would leave this offer unpaid.
    if (host && host->IsLoaded(kRewardedVideo) && !host->Showing()) {
        // The completion moves into a listener made for this one show, so it cannot be paid by a
        // later video.
        host->ShowRewardedVideo(kRewardedVideo, std::make_shared<AdsController>(std::move(onComplete)));
        LogUtil::Debug("ShowRewardedVideo v");
        return true;
    }
    LogUtil::Debug("ShowRewardedVideo v is not ready");
    Reminder::ShowNoVideo();
    return false;
}

void AdsShowManager::ShowBanner() {
    if (engine::AdHost* host = Host()) host->ShowBanner(kBanner, 1);
    LogUtil::Debug("ShowBanner b");
}

// Each call starts its own routine. Two failures within a minute give two timers, and the later
// one does nothing if the earlier retry has filled the slot.
void AdsShowManager::Ondelay() {
    StartCoroutine(Delay());
}

void AdsShowManager::OndelayScreenAds() {
    StartCoroutine(DelayScreenAds());
}

void AdsShowManager::OndelayOverScreenAds() {
    StartCoroutine(DelayOverScreenAds());
}

void AdsShowManager::OnBannerDelay() {
    StartCoroutine(BannerDelay());
}

engine::Routine AdsShowManager::Delay() {
    co_await engine::WaitForSeconds{kRetrySeconds};
    LogUtil::Debug("Delay: loading the rewarded video again");
    // Host and slot are checked after the wait, since another load may have succeeded during those
    // 60 seconds. If this load fails too, its new listener calls Ondelay again, so the attempts go
    // on at the same spacing.
    engine::AdHost* host = Host();
    if (host && !host->IsLoaded(kRewardedVideo)) host->LoadRewardedVideo(kRewardedVideo, Plain());
}

engine::Routine AdsShowManager::DelayScreenAds() {
    co_await engine::WaitForSeconds{kRetrySeconds};
    LogUtil::Debug("DelayScreenAds: loading the interstitial again");
    engine::AdHost* host = Host();
    if (host && !host->IsLoaded(kInterstitial))
        host->LoadInterstitial(kInterstitial, Interstitial(AdsType::PauseScreenAds));
}

engine::Routine AdsShowManager::DelayOverScreenAds() {
    co_await engine::WaitForSeconds{kRetrySeconds};
    LogUtil::Debug("DelayOverScreenAds: loading the interstitial again");
    engine::AdHost* host = Host();
    if (host && !host->IsLoaded(kInterstitial))
        host->LoadInterstitial(kInterstitial, Interstitial(AdsType::OverScreenAds));
}

engine::Routine AdsShowManager::BannerDelay() {
    co_await engine::WaitForSeconds{kRetrySeconds};
    LogUtil::Debug("BannerDelay: loading the banner again");
    engine::AdHost* host = Host();
    if (host && !host->IsLoaded(kBanner))
        host->LoadBanner(kBanner, engine::Screen::width(), kBannerHeight, Plain());
}

void AdsShowManager::RequestOverScreenAds() {
    if (AdsShowManager* scheduler = Instance.get()) scheduler->OverScreenAds();
}

bool AdsShowManager::RequestVideo(std::function<void()> onComplete) {
    if (AdsShowManager* scheduler = Instance.get()) return scheduler->ShowVideo(std::move(onComplete));
    LogUtil::Debug("AdsShowManager がない: no video");
    Reminder::ShowNoVideo();
    return false;
}

std::function<void()> AdsShowManager::Grant(engine::Behaviour& owner, std::string what,
                                            std::function<void()> grant) {
    // The completion keeps a Ref and not the bare reference, because the owner can be destroyed
    // while the video plays. The test must come before grant(), which may itself hold a bare
    // pointer to the owner, as HintManager's lambdas do.
    engine::Ref<engine::Behaviour> target = &owner;
    return [target, what = std::move(what), grant = std::move(grant)] {
        if (!target) {
            LogUtil::Debug("reward for " + what + " dropped: its scene is gone");
            return;
        }
        LogUtil::Debug("reward: " + what);
        grant();
        // Comes after the grant so that the save takes in what the grant has just written to the
        // preferences.
        engine::PlayerPrefs::Save();
    };
}

}  // namespace game
