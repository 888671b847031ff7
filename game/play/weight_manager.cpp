/*
 * Cuts a float weight to a whole number, shows it, and on the slider's path reports it afterwards.
 */
#include "game/play/weight_manager.hpp"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

namespace game {

void WeightManager::Awake() {
    Instance = this;
}

void WeightManager::UpdateWeight(float weight) {
    // The cast drops the fraction: 2.7 becomes 2, and the slider is set back to 2.0.
    CurrentWeight = static_cast<int>(weight);
    weightSlider = static_cast<float>(CurrentWeight);
    // Setting without notifying keeps the slider from calling ChangeWeight again.
    if (slider) slider->SetValueWithoutNotify(weightSlider);
    if (weightText) {
        weightText->setText(std::to_string(CurrentWeight));
    }
}

void WeightManager::ChangeWeight(float weight) {
    UpdateWeight(weight);
    if (weightChanged) weightChanged(CurrentWeight);
}

void WeightManager::Describe(nlohmann::json& fields) const {
    fields["CurrentWeight"] = CurrentWeight;
}

}  // namespace game
