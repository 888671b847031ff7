#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/math/vector.hpp"
#include "game/shell/singleton_behaviour.hpp"

namespace engine {
class GameObject;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

// A flat picture a stage preview is drawn with: no body, no collider, nothing to touch.
struct PreviewTemplate {
    std::shared_ptr<engine::Sprite> sprite;
    // In layout units at a local scale of 1; a copy is shrunk to 0.64 of it, so this is the
    // object's true size divided by 0.64.
    engine::Vector2 size;
    // Drawn mirrored left to right: the preview area's flipped y axis mirrors every copy, which
    // only a shape that is not symmetric about its upright axis shows.
    bool mirrored = false;
    // True when there is something to draw.
    explicit operator bool() const { return sprite != nullptr; }
};

// Draws a stage layout into a browser cell's preview area as flat copies of its objects, in
// record order, later copies over earlier ones. One per browser scene.
class CopyManager : public SingletonBehaviour<CopyManager> {
public:
    std::vector<PreviewTemplate> Originals_Rod;
    PreviewTemplate original_Ball;
    PreviewTemplate original_Ball_Cant;
    PreviewTemplate original_Cube_Cant;
    PreviewTemplate original_Axis;
    PreviewTemplate original_Rotate;
    std::vector<PreviewTemplate> original_Cubes;
    PreviewTemplate original_Tire;
    PreviewTemplate original_Walk;

    // The templates made from the game's own object art.
    void UseObjectArt();

    // Replaces whatever the area shows with the layout (records of 8 to 10 numbers). Records
    // without a template, or that a server or a damaged file got wrong, are left out with one log
    // line for the layout; the rest is still drawn.
    void SetUICopy(const nlohmann::json& layout, engine::Transform& area);

    // Makes `area` a preview area that fits the whole stage view (the camera's 39.4 by 70 units)
    // into `height` UI units: its y axis is flipped, which the copies' half turn expects.
    static void FitPreviewArea(engine::Transform& area, float height);

private:
    const PreviewTemplate* TemplateFor(int shapeIndex) const;
    engine::GameObject* MakeCopy(const PreviewTemplate& original, engine::Transform& area) const;
};

}  // namespace game
