#pragma once

#include <array>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_runtime.hpp"

namespace game {

// The layer button: element 0 shows while the front layer is current, element 1 the back one.
class LayerManager : public engine::Behaviour {
public:
    static inline engine::PerRuntimeRef<LayerManager> Instance;

    std::array<engine::Ref<engine::GameObject>, 2> layerButtonObj;
    int nowLayerIndex = 1;

    void UpdateLayer(int index);
    void LayerButtonPressed();

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
};

}  // namespace game
