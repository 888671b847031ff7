/*
 * Plays the part of an ad service on the desktop. Load calls record a placement per pid or report
 * a failure, show calls use up a loaded interstitial or video, and Advance moves loading and the
 * open card along with the frame. Listeners are not called from load, show or Advance directly:
 * each result is posted to the callback queue, due in the current frame or the next. Advance
 * therefore has to run before the queue delivers, or its posts for the current frame come late.
 * Test mode skips the waiting and the card.
 */
#include "engine/host/desktop_ad_host.hpp"

#include "engine/core/behaviour.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/top_layers.hpp"

namespace engine {
namespace {

constexpr const char* kFailReason = "no fill (--ads fail)";

}  // namespace

DesktopAdHost::DesktopAdHost(AdMode mode, HostCallbacks& callbacks) : mode_(mode), callbacks_(callbacks) {}

DesktopAdHost::~DesktopAdHost() {
    // The input grab and the drawing layer point at this card; they live on the runtime.
    if (card_ && Runtime::TryCurrent()) {
        Input::ClearGrab();
        TopLayers::Remove(cardLayer_);
    }
}

void DesktopAdHost::Post(std::function<void()> callback, bool now) {
    // With frame 10 current, a plain post is due at 11 and so misses the delivery still to come in
    // frame 10; with now set it is due at 10 and goes out in that one.
    callbacks_.Post(Time::frameCount() + (now ? 0 : 1), std::move(callback));
}

bool DesktopAdHost::IsLoaded(const std::string& pid) const {
    // A lookup with find keeps a mere question from creating a placement.
    auto it = placements_.find(pid);
    return it != placements_.end() && it->second.state == State::Loaded;
}

void DesktopAdHost::LoadInterstitial(const std::string& pid, std::shared_ptr<AdHostListener> listener) {
    Load(Kind::Interstitial, pid, std::move(listener));
}

void DesktopAdHost::LoadRewardedVideo(const std::string& pid, std::shared_ptr<AdHostListener> listener) {
    Load(Kind::RewardedVideo, pid, std::move(listener));
}

void DesktopAdHost::LoadBanner(const std::string& pid, int /*width*/, int /*height*/,
                               std::shared_ptr<AdHostListener> listener) {
    Load(Kind::Banner, pid, std::move(listener));
}

void DesktopAdHost::Load(Kind kind, const std::string& pid, std::shared_ptr<AdHostListener> listener) {
    // This mode stays silent: no callback and no placement, so nothing is ever loaded.
    if (mode_ == AdMode::None) return;
    if (mode_ == AdMode::Fail) {
        // A failure leaves placements_ alone. The callback owns a share of the listener, which
        // keeps it alive until delivery.
        Post([kind, pid, listener] {
            if (!listener) return;
            switch (kind) {
                case Kind::Interstitial:
                    listener->onInterstitialLoadFailed(pid, kFailReason);
                    break;
                case Kind::RewardedVideo:
                    listener->onVideoAdFailed(pid, kFailReason);
                    break;
                case Kind::Banner:
                    listener->onBannerLoadFailed(pid, kFailReason);
                    break;
            }
        });
        return;
    }
    Placement& placement = placements_[pid];
    // The newest load's listener hears how it went, as with one request in flight per placement.
    placement.listener = std::move(listener);
    // A pid reused for another kind starts over, so a loaded banner cannot pass for a loaded
    // video.
    if (placement.kind != kind) placement.state = State::Idle;
    placement.kind = kind;
    // A repeated load only swaps the listener and keeps the time already waited: asked again after
    // 0.4 s, a card mode placement is still due at 1 s in total.
    if (placement.state == State::Loading) return;
    if (mode_ == AdMode::Test || placement.state == State::Loaded) {
        placement.state = State::Loading;
        ReportLoaded(pid, false);
        return;
    }
    placement.state = State::Loading;
    placement.waited = 0.0f;
}

void DesktopAdHost::ReportLoaded(const std::string& pid, bool now) {
    Post(
        [this, pid] {
            // Looked up at delivery, so a listener swapped in after the post is the one that
            // hears.
            Placement& placement = placements_[pid];
            placement.state = State::Loaded;
            if (!placement.listener) return;
            switch (placement.kind) {
                case Kind::Interstitial:
                    placement.listener->onInterstitialLoaded(pid);
                    break;
                case Kind::RewardedVideo:
                    placement.listener->onVideoAdLoaded(pid);
                    break;
                case Kind::Banner:
                    placement.listener->onBannerLoaded(pid);
                    break;
            }
        },
        now);
}

void DesktopAdHost::ShowInterstitial(const std::string& pid) {
    auto it = placements_.find(pid);
    if (it == placements_.end() || it->second.kind != Kind::Interstitial ||
        it->second.state != State::Loaded) {
        Log::Info("ad host: interstitial \"" + pid + "\" is not loaded");
        return;
    }
    // Checked before the state changes, so a refused show leaves the placement loaded for another
    // call.
    if (card_) {
        Log::Info("ad host: an advertisement is already showing; \"" + pid + "\" waits");
        return;
    }
    // One load is good for one show; the next needs a new load.
    it->second.state = State::Idle;
    std::shared_ptr<AdHostListener> listener = it->second.listener;
    if (mode_ == AdMode::Test) {
        Post([pid, listener] {
            if (!listener) return;
            listener->onInterstitialShow(pid);
            listener->onInterstitialClosed(pid);
        });
        return;
    }
    OpenCard(AdCard::Kind::Interstitial, pid, std::move(listener));
}

void DesktopAdHost::ShowRewardedVideo(const std::string& pid, std::shared_ptr<AdHostListener> listener) {
    auto it = placements_.find(pid);
    if (it == placements_.end() || it->second.kind != Kind::RewardedVideo ||
        it->second.state != State::Loaded) {
        Log::Info("ad host: rewarded video \"" + pid + "\" is not loaded");
        return;
    }
    if (card_) {
        Log::Info("ad host: an advertisement is already showing; \"" + pid + "\" waits");
        return;
    }
    it->second.state = State::Idle;
    // The listener given at load steps in when the show call brings none.
    if (!listener) listener = it->second.listener;
    if (mode_ == AdMode::Test) {
        // One callback runs the whole course in order, with the reward before the close.
        Post([pid, listener] {
            if (!listener) return;
            listener->onVideoAdShow(pid);
            listener->onVideoAdComplete(pid);
            listener->onVideoAdReward(pid);
            listener->onVideoAdClosed(pid);
        });
        return;
    }
    OpenCard(AdCard::Kind::RewardedVideo, pid, std::move(listener));
}

void DesktopAdHost::ShowBanner(const std::string& pid, int /*position*/) {
    auto it = placements_.find(pid);
    if (it == placements_.end() || it->second.kind != Kind::Banner || it->second.state != State::Loaded) {
        Log::Info("ad host: banner \"" + pid + "\" is not loaded");
        return;
    }
    // A banner stays loaded while it shows; the desktop draws none.
    std::shared_ptr<AdHostListener> listener = it->second.listener;
    Post([pid, listener] {
        if (listener) listener->onBannerShow(pid);
    });
}

void DesktopAdHost::OpenCard(AdCard::Kind kind, const std::string& pid,
                             std::shared_ptr<AdHostListener> listener) {
    card_.emplace(kind, pid);
    cardListener_ = listener;
    // This function and the layer's below capture the host, which is why the destructor and
    // CloseCard take them down.
    Input::SetGrab([this](const InputEvent& e) {
        if (card_) card_->Take(e);
    });
    cardLayer_ = TopLayers::Add([this](RenderContext& context) {
        if (card_) card_->Draw(context);
    });
    Log::Info("advertisement \"" + pid + "\" shown");
    // The pause and the show notice share a callback, so the game is paused before the listener
    // hears of the show.
    Post([pid, kind, listener] {
        Runtime::Current().NotifyApplicationPause(true);
        if (!listener) return;
        if (kind == AdCard::Kind::RewardedVideo) {
            listener->onVideoAdShow(pid);
        } else {
            listener->onInterstitialShow(pid);
        }
    });
}

void DesktopAdHost::CloseCard() {
    // A card has to be open here. Its pid and kind are copied out first, as the reset below
    // destroys it.
    const std::string pid = card_->pid();
    const AdCard::Kind kind = card_->kind();
    std::shared_ptr<AdHostListener> listener = std::move(cardListener_);
    Input::ClearGrab();
    TopLayers::Remove(cardLayer_);
    card_.reset();
    Log::Info("advertisement \"" + pid + "\" closed");
    // Resumes the game before telling the listener. The callback holds its own share of the
    // listener, which stays alive even if it starts a new load with another one.
    Post(
        [pid, kind, listener] {
            Runtime::Current().NotifyApplicationPause(false);
            if (!listener) return;
            if (kind == AdCard::Kind::RewardedVideo) {
                listener->onVideoAdClosed(pid);
            } else {
                listener->onInterstitialClosed(pid);
            }
        },
        true);
}

void DesktopAdHost::Advance(float unscaledSeconds) {
    if (mode_ == AdMode::Card) {
        // Posting does not run listeners, so placements_ cannot change during this loop.
        for (auto& [pid, placement] : placements_) {
            if (placement.state != State::Loading) continue;
            placement.waited += unscaledSeconds;
            // The same rounding allowance as the card's, so a 1 s load is 60 frames at 1/60 s.
            if (placement.waited >= kLoadSeconds - 1e-4f) {
                placement.state = State::Loaded;
                ReportLoaded(pid, true);
            }
        }
    }
    if (!card_) return;
    const AdCard::Step step = card_->Advance(
        unscaledSeconds, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    const std::string pid = card_->pid();
    const AdCard::Kind kind = card_->kind();
    std::shared_ptr<AdHostListener> listener = cardListener_;
    // If click, completion and close fall in one step, they are posted in this order, and delivery
    // keeps it.
    if (step.clicked) {
        Post(
            [pid, kind, listener] {
                if (!listener) return;
                if (kind == AdCard::Kind::RewardedVideo) {
                    listener->onVideoAdClicked(pid);
                } else {
                    listener->onInterstitialClicked(pid);
                }
            },
            true);
    }
    // The video callbacks are used without looking at kind, so a completed step has to come from a
    // rewarded card.
    if (step.completed) {
        Post(
            [pid, listener] {
                if (!listener) return;
                listener->onVideoAdComplete(pid);
                listener->onVideoAdReward(pid);
            },
            true);
    }
    // Last, because CloseCard destroys the card and empties cardListener_; the notices above use
    // copies.
    if (step.closed) CloseCard();
}

}  // namespace engine
