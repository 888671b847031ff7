#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/math/rect.hpp"
#include "engine/render/material.hpp"

namespace engine {

class RenderContext;

// Something a camera draws. Cameras draw renderers by sorting layer, then sortingOrder, then
// creation order.
class Renderer : public Behaviour {
public:
    Renderer();
    ~Renderer() override;

    // Every renderer alive, in creation order.
    static const std::vector<Renderer*>& all();

    virtual void Render(RenderContext& context) = 0;
    // Axis-aligned world extent; empty when there is nothing to draw.
    virtual Rect bounds() const = 0;

    std::string sortingLayerName() const;
    // An unknown name logs and keeps the renderer on "Default".
    void setSortingLayerName(const std::string& name);
    int sortingLayerID() const { return sortingLayerID_; }
    void setSortingLayerID(int id) { sortingLayerID_ = id; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    // The material shared with other renderers, or null for the defaults (white, no texture).
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: a copy of the shared one made on first use, after which the
    // renderer no longer follows changes to the shared one.
    Material& material();
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    bool HasPropertyBlock() const { return !block_.empty(); }

    void Describe(nlohmann::json& fields) const override;

protected:
    // The tint and texture to draw with: the property block's values over the material's.
    Color EffectiveColor() const;
    std::shared_ptr<Texture> EffectiveTexture() const;
    static constexpr Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

private:
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
    MaterialPropertyBlock block_;
};

}  // namespace engine
