/*
 * Answers what the advertising host reports about a load or a show. A closed interstitial or
 * rewarded video is followed at once by a new load with a fresh listener, while failed loads and
 * closed banners go to the live AdsShowManager, which waits before it tries again. The type given
 * at construction decides which interstitial callbacks act and which retry they start; the reward
 * callback pays the stored completion. Without a live scheduler the retries are skipped, and
 * without a host the reloads are.
 */
#include "game/rewards/ads_controller.hpp"

#include <memory>
#include <utility>

#include "engine/host/ad_host.hpp"
#include "game/rewards/ads_show_manager.hpp"
#include "game/rewards/gray.hpp"
#include "game/rewards/log_util.hpp"

namespace game {
namespace {

// The scheduler's retries and reloads, when it still lives.
AdsShowManager* Scheduler() {
    return AdsShowManager::Instance.get();
}

}  // namespace

std::string_view AdsTypeName(AdsType type) {
    switch (type) {
        case AdsType::UnKnown:
            return "UnKnown";
        case AdsType::Endless:
            return "Endless";
        case AdsType::Pass:
            return "Pass";
        case AdsType::Respawn:
            return "Respawn";
        case AdsType::HolePass:
            return "HolePass";
        case AdsType::HoleRespawn:
            return "HoleRespawn";
        case AdsType::PauseScreenAds:
            return "PauseScreenAds";
        case AdsType::OverScreenAds:
            return "OverScreenAds";
    }
    // Reached only by a value outside the enumeration, such as a cast 9; every listed one has
    // returned above.
    return "UnKnown";
}

void AdsController::onInterstitialClosed(const std::string& /*name*/) {
    // A listener built without a type stops here. The new listener carries the same type on, so
    // its next close or failure takes the same route.
    if (_adsType != AdsType::OverScreenAds && _adsType != AdsType::PauseScreenAds) return;
    if (engine::AdHost* host = AdsShowManager::Host())
        host->LoadInterstitial(AdsShowManager::kInterstitial, std::make_shared<AdsController>(0, _adsType));
}

void AdsController::onInterstitialLoadFailed(const std::string& /*name*/, const std::string& /*reason*/) {
    AdsShowManager* scheduler = Scheduler();
    if (!scheduler) return;
    // The type picks the routine, so that the retry loads with a listener of this same type; any
    // other type schedules nothing.
    if (_adsType == AdsType::OverScreenAds) scheduler->OndelayOverScreenAds();
    if (_adsType == AdsType::PauseScreenAds) scheduler->OndelayScreenAds();
}

void AdsController::onVideoAdLoaded(const std::string& /*name*/) {
    Gray::OnColors();
    LogUtil::Debug("onVideoAdLoaded");
}

void AdsController::onVideoAdFailed(const std::string& /*name*/, const std::string& reason) {
    LogUtil::Debug("onVideoAdFailed " + reason);
    if (AdsShowManager* scheduler = Scheduler()) scheduler->Ondelay();
}

void AdsController::onVideoAdClosed(const std::string& name) {
    LogUtil::Debug("onVideoAdClosed " + name);
    // The video just closed is used up, so the buttons stay grey until onVideoAdLoaded reports its
    // replacement. The listener of that load holds no completion; ShowVideo supplies one with the
    // show.
    Gray::OnGrays();
    if (engine::AdHost* host = AdsShowManager::Host())
        host->LoadRewardedVideo(AdsShowManager::kRewardedVideo, std::make_shared<AdsController>());
}

void AdsController::onVideoAdReward(const std::string& /*name*/) {
    LogUtil::Debug("onVideoAdReward " + std::string(AdsTypeName(_adsType)) + "," + std::to_string(_goldNum));
    // Taken out first: a second report of the same reward finds nothing left to pay.
    if (auto complete = std::exchange(_onComplete, {})) {
        // The member is already empty while this runs, so a reward reported from inside the
        // completion also ends in the other branch.
        complete();
    } else {
        LogUtil::Debug("onVideoAdReward: already paid");
    }
}

void AdsController::onBannerLoaded(const std::string& name) {
    LogUtil::Debug("onBannerLoaded: " + name);
    if (AdsShowManager* scheduler = Scheduler()) scheduler->ShowBanner();
}

void AdsController::onBannerLoadFailed(const std::string& /*name*/, const std::string& reason) {
    LogUtil::Debug("onBannerLoadFailed " + reason);
    if (AdsShowManager* scheduler = Scheduler()) scheduler->OnBannerDelay();
}

void AdsController::onBannerClosed(const std::string& name) {
    LogUtil::Debug("onBannerClosed: " + name);
    // A closed banner takes the same timed route as a failed one, so it comes back after the wait
    // and not at once.
    if (AdsShowManager* scheduler = Scheduler()) scheduler->OnBannerDelay();
}

}  // namespace game
