#include "game/shell/sorting_layer2.hpp"

#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/render/renderer.hpp"

namespace game {

void SortingLayer2::Awake() {
    Apply();
}

void SortingLayer2::LayerName(std::string name) {
    layerName = std::move(name);
    Apply();
}

void SortingLayer2::OrderInLayer(int order) {
    orderInLayer = order;
    Apply();
}

void SortingLayer2::Apply() {
    // An unknown layer name is reported by the renderer, which then stays on "Default".
    for (engine::Renderer* renderer : gameObject().GetComponents<engine::Renderer>()) {
        renderer->setSortingLayerName(layerName);
        renderer->setSortingOrder(orderInLayer);
    }
}

}  // namespace game
