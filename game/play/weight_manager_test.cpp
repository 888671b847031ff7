/*
 * Checks that a fractional weight is cut down to its whole part and that the stored number, the
 * slider position and the text agree on it. One test body runs over a table of weights. The slider
 * reference stays unset, so the test also covers an update without a slider.
 */
#include "game/play/weight_manager.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

struct WeightCase {
    float weight;
    int shown;
};

class WeightManagerTest : public engine::WithRuntime<::testing::TestWithParam<WeightCase>> {};

TEST_P(WeightManagerTest, UpdateWeightKeepsAndShowsTheWholePart) {
    auto* manager = engine::GameObject::Create("Weight")->AddComponent<WeightManager>();
    manager->weightText = engine::GameObject::Create("Text")->AddComponent<engine::Text>();

    manager->UpdateWeight(GetParam().weight);

    EXPECT_EQ(WeightManager::Instance.get(), manager);
    EXPECT_EQ(manager->CurrentWeight, GetParam().shown);
    EXPECT_EQ(manager->weightSlider, static_cast<float>(GetParam().shown));
    EXPECT_EQ(manager->weightText->text(), std::to_string(GetParam().shown));
}

// 0.99 must give 0 and 9.999 must give 9, which rounding to the nearest would turn into 1 and 10.
INSTANTIATE_TEST_SUITE_P(Weights, WeightManagerTest,
                         ::testing::Values(WeightCase{2.7f, 2}, WeightCase{3.0f, 3}, WeightCase{0.99f, 0},
                                           WeightCase{9.999f, 9}));

}  // namespace
}  // namespace game
