#pragma once

#include <memory>
#include <string>

#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/texture.hpp"

namespace engine {

// A region of a texture placed in the world: the region in texture pixels measured from the
// texture's lower-left corner, a pivot as a fraction of the region (0.5, 0.5 is the centre), and
// how many texture pixels make one world unit.
class Sprite {
public:
    Sprite(std::shared_ptr<Texture> texture, Rect region, Vector2 pivot, float pixelsPerUnit,
           std::string name);

    // The whole of a content file, centred pivot by default.
    static std::shared_ptr<Sprite> Load(const std::string& name, float pixelsPerUnit = 100.0f,
                                        Vector2 pivot = {0.5f, 0.5f});
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect region,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const std::string& name() const { return name_; }
    Rect rect() const { return region_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The sprite's own extent in local units, relative to its pivot.
    Rect bounds() const;
    // The region in texture coordinates 0..1, v up from the bottom of the texture.
    Rect uvRect() const;

private:
    std::shared_ptr<Texture> texture_;
    Rect region_;
    Vector2 pivot_;
    float pixelsPerUnit_;
    std::string name_;
};

}  // namespace engine
