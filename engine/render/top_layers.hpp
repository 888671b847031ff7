#pragma once

#include <functional>

namespace engine {

class RenderContext;

// Drawing that goes over everything of the scene, overlays included: what the host puts in front
// of the game (an advertisement card). Each runtime keeps its own layers, drawn in the order they
// were added, in every frame and every screenshot.
class TopLayers {
public:
    using Layer = std::function<void(RenderContext&)>;

    // Returns an id for Remove.
    static int Add(Layer layer);
    static void Remove(int id);
    static void DrawAll(RenderContext& context);
};

}  // namespace engine
