#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/host/ad_card.hpp"
#include "engine/host/ad_host.hpp"
#include "engine/host/ad_mode.hpp"
#include "engine/host/host_callbacks.hpp"

namespace engine {

// The ad service a desktop run has, in one of the --ads modes. Every callback goes through the
// queue and reaches its listener at the host's delivery point of a later frame. While a card
// covers the game, the game's input goes to the card and running components hear
// OnApplicationPause(true), and OnApplicationPause(false) once it closes.
class DesktopAdHost : public AdHost {
public:
    static constexpr float kLoadSeconds = 1.0f;

    DesktopAdHost(AdMode mode, HostCallbacks& callbacks);
    ~DesktopAdHost() override;
    DesktopAdHost(const DesktopAdHost&) = delete;
    DesktopAdHost& operator=(const DesktopAdHost&) = delete;

    AdMode mode() const { return mode_; }

    bool IsLoaded(const std::string& pid) const override;
    void LoadInterstitial(const std::string& pid, std::shared_ptr<AdHostListener> listener) override;
    void LoadRewardedVideo(const std::string& pid, std::shared_ptr<AdHostListener> listener) override;
    void LoadBanner(const std::string& pid, int width, int height,
                    std::shared_ptr<AdHostListener> listener) override;
    void ShowInterstitial(const std::string& pid) override;
    void ShowRewardedVideo(const std::string& pid, std::shared_ptr<AdHostListener> listener) override;
    void ShowBanner(const std::string& pid, int position) override;
    bool Showing() const override { return card_.has_value(); }

    // The card on screen, if any.
    const AdCard* card() const { return card_ ? &*card_ : nullptr; }
    // Lets unscaled time pass for loads and the card, just before the callbacks are delivered.
    void Advance(float unscaledSeconds);

private:
    enum class Kind { Interstitial, RewardedVideo, Banner };
    enum class State { Idle, Loading, Loaded };
    struct Placement {
        Kind kind = Kind::Interstitial;
        State state = State::Idle;
        float waited = 0.0f;
        std::shared_ptr<AdHostListener> listener;
    };

    void Load(Kind kind, const std::string& pid, std::shared_ptr<AdHostListener> listener);
    // Posts for the delivery of the next frame (`now` false) or of this one.
    void Post(std::function<void()> callback, bool now = false);
    void ReportLoaded(const std::string& pid, bool now);
    void OpenCard(AdCard::Kind kind, const std::string& pid, std::shared_ptr<AdHostListener> listener);
    void CloseCard();

    AdMode mode_;
    HostCallbacks& callbacks_;
    std::map<std::string, Placement> placements_;
    std::optional<AdCard> card_;
    std::shared_ptr<AdHostListener> cardListener_;
    int cardLayer_ = 0;
};

}  // namespace engine
