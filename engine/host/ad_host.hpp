#pragma once

#include <memory>
#include <string>

#include "engine/host/ad_listener.hpp"

namespace engine {

// The advertising service of the host, by placement id. Loads and shows return at once; what
// happens reaches the listeners later, on the main loop.
class AdHost {
public:
    virtual ~AdHost() = default;

    virtual bool IsLoaded(const std::string& pid) const = 0;
    virtual void LoadInterstitial(const std::string& pid, std::shared_ptr<AdHostListener> listener) = 0;
    virtual void LoadRewardedVideo(const std::string& pid, std::shared_ptr<AdHostListener> listener) = 0;
    virtual void LoadBanner(const std::string& pid, int width, int height,
                            std::shared_ptr<AdHostListener> listener) = 0;
    // The interstitial reports to the listener it was loaded with.
    virtual void ShowInterstitial(const std::string& pid) = 0;
    virtual void ShowRewardedVideo(const std::string& pid, std::shared_ptr<AdHostListener> listener) = 0;
    virtual void ShowBanner(const std::string& pid, int position) = 0;
    // Whether an advertisement covers the game now.
    virtual bool Showing() const = 0;
};

}  // namespace engine
