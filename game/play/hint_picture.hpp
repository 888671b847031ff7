#pragma once

#include <memory>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {
class Sprite;
}

namespace game {

// One cut the hint suggests, from where the finger goes down to where it lifts, in world units.
struct HintLine {
    engine::Vector2 from;
    engine::Vector2 to;
    bool operator==(const HintLine&) const = default;
};

// A stage's hint picture: its cut lines drawn as glowing dashes that march the way the finger
// moves, over the very world points they name. It sits in the stage's canvas, yet every point is
// taken through the canvas's camera, so the picture stays on the stage whatever the bar's layout
// does to its parents. Each time it is shown the lines draw themselves from their start.
class HintPicture : public engine::Graphic {
public:
    // World units.
    static constexpr float kDashLength = 1.4f;
    static constexpr float kDashGap = 0.8f;
    static constexpr float kDashThickness = 0.7f;
    static constexpr float kGlowThickness = 2.6f;
    static constexpr float kDotSize = 1.8f;
    // World units per second of real time.
    static constexpr float kMarchSpeed = 2.0f;
    static constexpr float kRevealSeconds = 0.45f;

    std::vector<HintLine> lines;

    void Awake() override;
    void Draw(engine::RenderContext& context, const engine::ScreenQuad& quad) override;

    void Describe(nlohmann::json& fields) const override;

protected:
    void OnEnable() override;

private:
    void DrawLine(engine::RenderContext& context, const engine::Canvas& canvas, const HintLine& line,
                  float revealed, float march, engine::Color tint) const;

    std::shared_ptr<engine::Sprite> dash_;
    std::shared_ptr<engine::Sprite> glow_;
    std::shared_ptr<engine::Sprite> dot_;
    float shownAt_ = 0.0f;
};

}  // namespace game
