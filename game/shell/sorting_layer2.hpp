#pragma once

#include <string>

#include "engine/core/behaviour.hpp"

namespace game {

// Puts every renderer on its object into one sorting layer at one order.
class SortingLayer2 : public engine::Behaviour {
public:
    std::string layerName = "Forward";
    int orderInLayer = 0;

    const std::string& LayerName() const { return layerName; }
    void LayerName(std::string name);
    int OrderInLayer() const { return orderInLayer; }
    void OrderInLayer(int order);

protected:
    void Awake() override;

private:
    void Apply();
};

}  // namespace game
