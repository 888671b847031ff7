#pragma once

#include <functional>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_runtime.hpp"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

// The editor's weight control: a slider and a text showing whole weights.
class WeightManager : public engine::Behaviour {
public:
    static inline engine::PerRuntimeRef<WeightManager> Instance;

    engine::Ref<engine::Text> weightText;
    engine::Ref<engine::Slider> slider;
    // The position the weight slider shows.
    float weightSlider = 1.0f;
    int CurrentWeight = 1;

    // Who takes a weight the player set: the editor, for its picked object.
    std::function<void(int)> weightChanged;

    // Keeps the whole part of the weight and shows it on the slider and the text.
    void UpdateWeight(float weight);
    // The slider's change handler: shows the weight and hands its whole part on.
    void ChangeWeight(float weight);

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
};

}  // namespace game
