#include "engine/render/top_layers.hpp"

#include <map>

#include "engine/core/runtime.hpp"

namespace engine {
namespace {

struct Layers {
    std::map<int, TopLayers::Layer> byId;
    int nextId = 1;
};

Layers& L() {
    return RuntimeLocal<Layers>();
}

}  // namespace

int TopLayers::Add(Layer layer) {
    Layers& layers = L();
    int id = layers.nextId++;
    layers.byId.emplace(id, std::move(layer));
    return id;
}

void TopLayers::Remove(int id) {
    L().byId.erase(id);
}

void TopLayers::DrawAll(RenderContext& context) {
    // A copy, so a layer may remove itself while it draws.
    std::map<int, Layer> layers = L().byId;
    for (auto& [id, layer] : layers) layer(context);
}

}  // namespace engine
