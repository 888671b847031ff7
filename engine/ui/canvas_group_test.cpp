/*
 * Checks how a canvas group changes the drawing and touching of what lies below it. The fixture
 * stacks two buttons of equal size at the same spot, the front one inside a panel with the group
 * and the back one outside it. A tap there shows by its click counters which button was reached,
 * and DrawnAlpha reads the opacity the canvas works out.
 */
#include "engine/ui/canvas_group.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

class CanvasGroupTest : public RuntimeTest {
protected:
    void SetUp() override {
        // Fixes the centre of the screen at (270, 480), the point the tests tap.
        Screen::SetSize(540, 960);
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        behind = MakeButton("Behind", canvas->gameObject(), behindClicks);
        // Created after the back button, so that the panel's contents are drawn over it and get
        // the touch first.
        panel = GameObject::Create("Panel", &canvas->transform());
        RectTransform::Of(*panel).StretchToParent();
        group = panel->AddComponent<CanvasGroup>();
        front = MakeButton("Front", *panel, frontClicks);
    }
    Image* MakeButton(const char* name, GameObject& parent, int& clicks) {
        GameObject* go = GameObject::Create(name, &parent.transform());
        Image* image = go->AddComponent<Image>();
        image->rectTransform().setSizeDelta({100, 100});
        image->rectTransform().setAnchoredPosition({0, 0});
        // The listener keeps a reference to the counter, so `clicks` must outlive the button; the
        // fixture's members are passed for this.
        go->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
        return image;
    }
    float DrawnAlpha(const Graphic* graphic) {
        for (const CanvasItem& item : canvas->CollectItems()) {
            if (item.graphic == graphic) return item.alpha;
        }
        // Not a possible alpha, since setAlpha clamps to 0..1, so a graphic that isn't drawn can't
        // pass for a transparent one.
        return -1;
    }

    // Where the front button sits on screen.
    const Vector2 onButton{270, 480};
    Canvas* canvas = nullptr;
    GameObject* panel = nullptr;
    CanvasGroup* group = nullptr;
    Image* behind = nullptr;
    Image* front = nullptr;
    int behindClicks = 0;
    int frontClicks = 0;
};

TEST_F(CanvasGroupTest, AlphaMultipliesThroughNestedGroups) {
    group->setAlpha(0.5f);
    // A second group on the button itself, inside the panel's: 0.5 * 0.5 = 0.25.
    front->gameObject().AddComponent<CanvasGroup>()->setAlpha(0.5f);
    EXPECT_FLOAT_EQ(DrawnAlpha(front), 0.25f);
    EXPECT_FLOAT_EQ(DrawnAlpha(behind), 1.0f);
}

TEST_F(CanvasGroupTest, AGroupThatDoesNotBlockLetsTouchesThrough) {
    Tap(onButton);
    // Shows that the front button covers the other one while the group blocks, which gives the
    // second tap its meaning.
    EXPECT_EQ(frontClicks, 1);
    group->setBlocksRaycasts(false);
    Tap(onButton);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(behindClicks, 1);
}

TEST_F(CanvasGroupTest, AGroupThatIsNotInteractableDisablesItsButtons) {
    group->setInteractable(false);
    Tap(onButton);
    EXPECT_EQ(frontClicks, 0);
    // The disabled button still swallows the touch instead of passing it to the one behind.
    EXPECT_EQ(behindClicks, 0);
    auto* button = front->gameObject().GetComponent<Button>();
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(front->tint(), button->colors().disabledColor);
}

TEST_F(CanvasGroupTest, ADisabledGroupHasNoEffect) {
    group->setAlpha(0);
    group->setBlocksRaycasts(false);
    // Either setting alone would change the result: the button would be invisible, or the tap
    // would go through it.
    group->setEnabled(false);
    EXPECT_FLOAT_EQ(DrawnAlpha(front), 1.0f);
    Tap(onButton);
    EXPECT_EQ(frontClicks, 1);
}

}  // namespace
}  // namespace engine
