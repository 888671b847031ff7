#pragma once

#include <vector>

#include "engine/render/render_context.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

// Draws the mesh of the object's MeshFilter with the texture "_MainTex" and tint "_Color" of its
// property block, else of its material; vertex colours multiply the tint.
class MeshRenderer : public Renderer {
public:
    void Render(RenderContext& context) override;
    Rect bounds() const override;

private:
    std::vector<RenderVertex> scratch_;
    std::vector<int> indexScratch_;
};

}  // namespace engine
