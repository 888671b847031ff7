#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_runtime.hpp"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

// The editor's cut-budget control: a slider from 1 to 99 and its text.
class RemainChanger : public engine::Behaviour {
public:
    static inline engine::PerRuntimeRef<RemainChanger> Instance;
    static constexpr int kFewestCuts = 1;
    static constexpr int kMostCuts = 99;

    engine::Ref<engine::Text> remainText;
    engine::Ref<engine::Slider> slider;

    // Shows the budget (truncated, and kept within 1-99) and gives it to the stage.
    void ChangeRemain(float remain);
    // Shows a budget without changing the stage.
    void Show(int remain);

protected:
    void Awake() override;
};

}  // namespace game
