#pragma once

#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/renderer.hpp"

namespace game {

// The shadow a rod casts: its collider's outline, taken when the shadow is added, drawn as a
// translucent dark copy offset down and to the right, just below the rod's own drawing.
class RodShadow : public engine::Renderer {
public:
    // World units; the same for every rod, so the stage seems lit from one side.
    static constexpr engine::Vector2 kOffset{0.12f, -0.12f};
    static constexpr engine::Color kColor{0.0f, 0.0f, 0.0f, 0.35f};

    const std::vector<engine::Vector2>& outline() const { return outline_; }

    void Render(engine::RenderContext& context) override;
    engine::Rect bounds() const override;

protected:
    void Awake() override;

private:
    std::vector<engine::Vector2> outline_;
    std::vector<int> triangles_;
    std::vector<engine::RenderVertex> scratch_;
};

}  // namespace game
