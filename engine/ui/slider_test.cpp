/*
 * Taps, drags and sets a slider of 1 to 99 in whole steps, and compares its value, its fill and
 * the list of values its listener was told. The rectangle is 400 wide in the middle of a 540-wide
 * screen, so it spans x 70 to 470.
 */
#include "engine/ui/slider.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

// A base listed ahead of RuntimeTest is destroyed after it, so the list the listener writes to
// outlives the fixture's part.
struct Changes {
    std::vector<float> values;
};

class SliderTest : public Changes, public RuntimeTest {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        GameObject* go = GameObject::Create("Slider", &canvas->transform());
        go->AddComponent<Image>()->rectTransform().setSizeDelta({400, 40});
        slider = go->AddComponent<Slider>();
        fill = GameObject::Create("Fill", &go->transform())->AddComponent<Image>();
        // Moves the starting value from 0 to 1 before the listener is added, so the list starts
        // empty.
        slider->setRange(1, 99);
        slider->setWholeNumbers(true);
        slider->setFill(fill);
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
        Frames(1);
    }
    Slider* slider = nullptr;
    Image* fill = nullptr;
};

// The pointer's place across the rectangle sets the value, in whole steps, within the range; the
// fill follows; a value set without notifying tells nobody.
TEST_F(SliderTest, FollowsThePointerInWholeStepsWithinItsRange) {
    // 270 is halfway from 70 to 470, and 1 + 0.5 * 98 = 50.
    Tap({270, 480});
    EXPECT_FLOAT_EQ(slider->value(), 50.0f);
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.01f);
    // Ends well past the right edge at 470, so the value must stop at the maximum.
    Drag({270, 480}, {700, 480}, 4);
    EXPECT_FLOAT_EQ(slider->value(), 99.0f);
    Drag({270, 480}, {-50, 480}, 4);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // The cast to int drops any fraction, so a value that is not whole would differ from itself
    // here.
    for (float v : values) EXPECT_EQ(v, static_cast<float>(static_cast<int>(v)));
    const size_t told = values.size();
    slider->SetValueWithoutNotify(7.4f);
    EXPECT_FLOAT_EQ(slider->value(), 7.0f);
    EXPECT_EQ(values.size(), told);
    // The value goes from 7 to the limit of 99, which is a change, so the listener is told 99 and
    // not the 500 that was asked for.
    slider->setValue(500.0f);
    EXPECT_FLOAT_EQ(slider->value(), 99.0f);
    EXPECT_FLOAT_EQ(values.back(), 99.0f);
}

}  // namespace
}  // namespace engine
