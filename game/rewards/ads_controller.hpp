#pragma once

#include <functional>
#include <string>

#include "engine/host/ad_listener.hpp"
#include "game/rewards/ads_type.hpp"

namespace game {

// The listener handed to the host with each load or show: it reloads what was used up, retries
// failed loads a minute later and pays a rewarded video's completion.
class AdsController : public engine::AdHostListener {
public:
    int _goldNum = 0;
    AdsType _adsType = AdsType::UnKnown;
    // Runs at most once, however often the host reports the reward.
    std::function<void()> _onComplete;

    AdsController() = default;
    AdsController(int goldNum, AdsType adsType) : _goldNum(goldNum), _adsType(adsType) {}
    explicit AdsController(std::function<void()> onComplete) : _onComplete(std::move(onComplete)) {}

    void onInterstitialClosed(const std::string& name) override;
    void onInterstitialLoadFailed(const std::string& name, const std::string& reason) override;
    void onVideoAdLoaded(const std::string& name) override;
    void onVideoAdFailed(const std::string& name, const std::string& reason) override;
    void onVideoAdClosed(const std::string& name) override;
    void onVideoAdReward(const std::string& name) override;
    void onBannerLoaded(const std::string& name) override;
    void onBannerLoadFailed(const std::string& name, const std::string& reason) override;
    void onBannerClosed(const std::string& name) override;
};

}  // namespace game
