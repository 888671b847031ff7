/*
 * Holds a runtime's list of layer names and translates between a name and its index in that list.
 * Configure and Add change the same list that the lookups search, so an index stays valid while
 * layers are appended but may mean another layer after Configure.
 */
#include "engine/render/sorting_layer.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"

namespace engine {
namespace {

struct SortingLayers {
    std::vector<std::string> names{"Default"};
};

std::vector<std::string>& Layers() {
    return RuntimeLocal<SortingLayers>().names;
}

}  // namespace

void SortingLayer::Configure(std::vector<std::string> namesInDrawOrder) {
    // A list that already has "Default" is kept as given, so {"Back", "Default"} leaves "Default"
    // at id 1, not 0.
    if (std::find(namesInDrawOrder.begin(), namesInDrawOrder.end(), "Default") == namesInDrawOrder.end()) {
        namesInDrawOrder.insert(namesInDrawOrder.begin(), "Default");
    }
    Layers() = std::move(namesInDrawOrder);
}

int SortingLayer::Add(const std::string& name) {
    if (int id = NameToID(name); id >= 0) return id;
    Layers().push_back(name);
    return static_cast<int>(Layers().size()) - 1;
}

int SortingLayer::NameToID(const std::string& name) {
    const auto& layers = Layers();
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

std::string SortingLayer::IDToName(int id) {
    const auto& layers = Layers();
    return id >= 0 && id < static_cast<int>(layers.size()) ? layers[id] : std::string();
}

const std::vector<std::string>& SortingLayer::layers() {
    return Layers();
}

}  // namespace engine
