#pragma once

#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"

namespace engine {

class RenderContext;

// The full-screen "Advertisement" a desktop run shows in place of a real one. A rewarded video
// counts down and then completes; an interstitial can be closed after a short wait. The close
// button appears when the card may close; Escape closes it at any time, before completion with
// nothing earned. It runs on unscaled time, so a fixed frame delta gives the same frames each run.
class AdCard {
public:
    enum class Kind { Interstitial, RewardedVideo };
    static constexpr float kVideoSeconds = 5.0f;
    static constexpr float kInterstitialCloseAfter = 2.5f;

    // What one step brought about.
    struct Step {
        bool completed = false;
        bool clicked = false;
        bool closed = false;
    };

    AdCard(Kind kind, std::string pid) : kind_(kind), pid_(std::move(pid)) {}

    Kind kind() const { return kind_; }
    const std::string& pid() const { return pid_; }
    bool completed() const { return completed_; }
    bool closable() const;
    // Whole seconds until the card completes (a video) or may close (an interstitial), rounded up.
    int secondsLeft() const;

    // An input event the card took from the game; handled at the next step.
    void Take(const InputEvent& event) { taken_.push_back(event); }
    // Handles the events taken, then lets `seconds` of unscaled time pass. A screen of that size
    // in pixels (lower-left origin) places the close button.
    Step Advance(float seconds, Vector2 screenSize);

    // The close button's rectangle on a screen of that size.
    static Rect CloseButton(Vector2 screenSize);
    void Draw(RenderContext& context) const;

private:
    float Wait() const { return kind_ == Kind::RewardedVideo ? kVideoSeconds : kInterstitialCloseAfter; }

    Kind kind_;
    std::string pid_;
    float elapsed_ = 0.0f;
    bool completed_ = false;
    bool pressedClose_ = false;
    std::vector<InputEvent> taken_;
};

}  // namespace engine
