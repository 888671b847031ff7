#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector.hpp"

namespace engine {
class GameObject;
}

namespace game {

// While the player aims, outlines what the release would cut and marks what the line crosses but
// would leave whole, from the same plan the slicer cuts by, so the two can never disagree.
class CutPreview : public engine::Behaviour {
public:
    // One collider on the line, outlined in world points.
    struct Shape {
        engine::Ref<engine::GameObject> object;
        std::vector<engine::Vector2> outline;
        bool cuts = false;
    };

    // Plans the cut from start to end and shows its outlines until Hide.
    void Show(engine::Vector2 start, engine::Vector2 end);
    void Hide();
    bool showing() const { return showing_; }
    const std::vector<Shape>& shapes() const { return shapes_; }

    // Over the stage, under the button bar's canvas and the fades.
    bool DrawsOverlay() const override { return showing_; }
    int OverlayOrder() const override { return 1000; }
    void OnDrawOverlay(engine::RenderContext& context) override;

    void Describe(nlohmann::json& fields) const override;

private:
    std::vector<Shape> shapes_;
    bool showing_ = false;
};

}  // namespace game
