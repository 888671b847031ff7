#include "engine/host/ad_card.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/render_context.hpp"

namespace engine {
namespace {

// Frames of a fixed delta add up to a hair under a whole second; this keeps a 5 s wait from
// landing a frame late through rounding.
constexpr float kTolerance = 1e-4f;

const Color kPanel{0.12f, 0.13f, 0.16f, 1.0f};
const Color kFrame{0.30f, 0.32f, 0.38f, 1.0f};
const Color kButton{0.85f, 0.86f, 0.88f, 1.0f};
const Color kCross{0.12f, 0.13f, 0.16f, 1.0f};

}  // namespace

bool AdCard::closable() const {
    return elapsed_ >= Wait() - kTolerance;
}

int AdCard::secondsLeft() const {
    float left = Wait() - elapsed_;
    // Rounds up, so 2.1 s shows as 3. Taking off the tolerance first keeps 3.00005 s from showing
    // as 4.
    return left <= kTolerance ? 0 : static_cast<int>(std::ceil(left - kTolerance));
}

// The upper right corner, as y grows upwards. On 1000 by 800 pixels the side is 72 and the margin
// 28.8, which puts the lower-left corner at (899.2, 699.2).
Rect AdCard::CloseButton(Vector2 screenSize) {
    float side = std::max(24.0f, 0.09f * std::min(screenSize.x, screenSize.y));
    float margin = side * 0.4f;
    return {screenSize.x - margin - side, screenSize.y - margin - side, side, side};
}

AdCard::Step AdCard::Advance(float seconds, Vector2 screenSize) {
    Step step;
    const Rect button = CloseButton(screenSize);
    for (const InputEvent& e : taken_) {
        // Events after the one that closed the card are dropped with the rest of the list.
        if (step.closed) break;
        switch (e.type) {
            case InputEvent::Type::KeyDown:
                // The back key leaves the advertisement, whatever it has reached.
                if (e.key == KeyCode::Escape) step.closed = true;
                break;
            case InputEvent::Type::PointerDown:
                // Closing takes a press and a release both on the button. A press anywhere else,
                // or before the card may close, counts as a click on the advertisement.
                pressedClose_ = closable() && button.Contains(e.position);
                if (!pressedClose_) step.clicked = true;
                break;
            case InputEvent::Type::PointerUp:
                if (pressedClose_ && button.Contains(e.position)) step.closed = true;
                pressedClose_ = false;
                break;
            default:
                break;
        }
    }
    taken_.clear();
    // Leaving before time is added means a video closed in this step cannot also complete in it.
    if (step.closed) return step;
    elapsed_ += std::max(0.0f, seconds);
    // completed_ ensures that completion is reported in one step only.
    if (kind_ == Kind::RewardedVideo && !completed_ && closable()) {
        completed_ = true;
        step.completed = true;
    }
    return step;
}

void AdCard::Draw(RenderContext& context) const {
    const float w = static_cast<float>(context.screenWidth());
    const float h = static_cast<float>(context.screenHeight());
    const float unit = std::min(w, h);
    context.FillRect({0, 0, w, h}, kPanel);
    const float inset = unit * 0.06f;
    context.DrawPolyline(
        std::vector<Vector2>{{inset, inset}, {w - inset, inset}, {w - inset, h - inset}, {inset, h - inset}},
        kFrame, true, std::max(2.0f, unit * 0.006f));

    TextStyle title;
    title.size = std::max(12, static_cast<int>(unit * 0.08f));
    title.horizontal = HorizontalAlign::Center;
    title.vertical = VerticalAlign::Middle;
    context.DrawText("Advertisement", title, {0, h * 0.5f, w, h * 0.12f});

    // Copies the title's style to keep its centring, then changes size and colour.
    TextStyle note = title;
    note.size = std::max(10, static_cast<int>(unit * 0.045f));
    note.color = Color{0.75f, 0.77f, 0.82f, 1.0f};
    std::string line;
    if (kind_ == Kind::RewardedVideo) {
        // Goes by completed_ and not by the clock, so the text changes only once Advance has
        // reported the completion.
        line = completed_ ? "Reward earned" : "Reward in " + std::to_string(secondsLeft()) + " s";
    } else if (!closable()) {
        line = "Close in " + std::to_string(secondsLeft()) + " s";
    }
    if (!line.empty()) context.DrawText(line, note, {0, h * 0.38f, w, h * 0.1f});

    // The button is drawn under the same condition that lets a press on it count.
    if (!closable()) return;
    const Rect button = CloseButton({w, h});
    context.FillRect(button, kButton);
    const float pad = button.width * 0.28f;
    const float stroke = std::max(2.0f, button.width * 0.1f);
    context.DrawLine({button.x + pad, button.y + pad}, {button.xMax() - pad, button.yMax() - pad}, kCross,
                     stroke);
    context.DrawLine({button.x + pad, button.yMax() - pad}, {button.xMax() - pad, button.y + pad}, kCross,
                     stroke);
}

}  // namespace engine
