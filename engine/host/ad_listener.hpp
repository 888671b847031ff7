#pragma once

#include <string>

namespace engine {

// What the advertising host reports back about a placement. Every callback does nothing unless
// a listener overrides it; the names are the ad kits' own. The host hands each one to the main
// loop and delivers it at one point of a later frame, never inside the call that caused it.
class AdHostListener {
public:
    virtual ~AdHostListener() = default;

    virtual void onInterstitialLoaded(const std::string& /*name*/) {}
    virtual void onInterstitialLoadFailed(const std::string& /*name*/, const std::string& /*reason*/) {}
    virtual void onInterstitialShow(const std::string& /*name*/) {}
    virtual void onInterstitialClicked(const std::string& /*name*/) {}
    virtual void onInterstitialClosed(const std::string& /*name*/) {}

    virtual void onVideoAdLoaded(const std::string& /*name*/) {}
    virtual void onVideoAdFailed(const std::string& /*name*/, const std::string& /*reason*/) {}
    virtual void onVideoAdShow(const std::string& /*name*/) {}
    virtual void onVideoAdClicked(const std::string& /*name*/) {}
    virtual void onVideoAdComplete(const std::string& /*name*/) {}
    virtual void onVideoAdClosed(const std::string& /*name*/) {}
    virtual void onVideoAdReward(const std::string& /*name*/) {}

    virtual void onBannerLoaded(const std::string& /*name*/) {}
    virtual void onBannerLoadFailed(const std::string& /*name*/, const std::string& /*reason*/) {}
    virtual void onBannerShow(const std::string& /*name*/) {}
    virtual void onBannerClicked(const std::string& /*name*/) {}
    virtual void onBannerClosed(const std::string& /*name*/) {}

    // The desktop host has no splash screen and never calls these.
    virtual void onSplashLoaded() {}
    virtual void onSplashLoadFailed(const std::string& /*reason*/) {}
    virtual void onSplashShow(int /*type*/) {}
    virtual void onSplashClicked(int /*type*/) {}
    virtual void onSplashSkip() {}
    virtual void onSplashTimeOver() {}
};

}  // namespace engine
