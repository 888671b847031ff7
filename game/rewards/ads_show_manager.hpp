#pragma once

#include <functional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/routine.hpp"
#include "game/shell/singleton.hpp"

namespace engine {
class AdHost;
}

namespace game {

// Keeps one advertisement of each kind loaded, shows an interstitial after a play and a rewarded
// video on request, and pays the caller's completion only when the host reports the reward.
class AdsShowManager : public Singleton<AdsShowManager> {
public:
    static constexpr const char* kRewardedVideo = "v";
    static constexpr const char* kInterstitial = "i";
    static constexpr const char* kBanner = "b";
    static constexpr int kBannerHeight = 150;
    static constexpr float kRetrySeconds = 60.0f;

    // Every rewarded offer pays at once and no interstitial or banner is asked for.
    bool isTest = false;

    // The host's advertising, or null where there is none.
    static engine::AdHost* Host();
    static bool IsLoaded(const std::string& pid);

    void OverScreenAds();
    void ScreenAds();
    // True when a video was shown (or, in test mode, paid). When none is ready nothing runs and
    // the player is told that no video is available.
    bool ShowVideo(std::function<void()> onComplete);
    void ShowBanner();
    static int GetBannerH() { return kBannerHeight; }

    void Ondelay();
    void OndelayScreenAds();
    void OndelayOverScreenAds();
    void OnBannerDelay();

    // The scheduler's requests from anywhere, by way of the live scheduler; without one a
    // rewarded offer shows nothing and pays nothing.
    static void RequestOverScreenAds();
    static bool RequestVideo(std::function<void()> onComplete);

    // A completion that pays `grant` for `owner`: dropped with a log line naming `what` when the
    // owner is gone by the time the reward arrives, and saved at once when paid.
    static std::function<void()> Grant(engine::Behaviour& owner, std::string what,
                                       std::function<void()> grant);

protected:
    void Start() override;

private:
    engine::Routine Delay();
    engine::Routine DelayScreenAds();
    engine::Routine DelayOverScreenAds();
    engine::Routine BannerDelay();
};

}  // namespace game
