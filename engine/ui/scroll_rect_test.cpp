/*
 * Drives a sideways ScrollRect with pointer events and reads back the content's x, the view's
 * velocity and the button's click count. SetUp builds the scene the tests share. DragFrom presses
 * and moves but leaves the pointer down, so a test that needs the release sends PointerUp itself,
 * at the point the drag reached. The content's x runs from 0, with its left end in view, down to
 * 300 - 1000 = -700, with its right end in view.
 */
#include "engine/ui/scroll_rect.hpp"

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

// A 300 x 300 view in the middle of a 540 x 960 screen onto a 1000 x 300 strip of content that
// scrolls sideways, with a button near the strip's left end.
class ScrollRectTest : public RuntimeTest {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        GameObject* view = GameObject::Create("Scroll", &canvas->transform());
        view->AddComponent<Image>()->rectTransform().setSizeDelta({300, 300});
        // A 300-wide view centred on a 540-wide screen leaves 120 on either side, which is where
        // the edge at x 120 comes from.
        RectTransform::Of(*view).setAnchoredPosition({0, 0});
        scroll = view->AddComponent<ScrollRect>();
        scroll->setVertical(false);

        content = &RectTransform::Of(*GameObject::Create("Content", &view->transform()));
        // Anchors and pivot all sit at the top left, so the anchored x is the distance from the
        // view's left edge to the content's, and it turns negative as the content scrolls on.
        content->setAnchorMin({0, 1});
        content->setAnchorMax({0, 1});
        content->setPivot({0, 1});
        content->setSizeDelta({1000, 300});
        content->setAnchoredPosition({0, 0});
        scroll->setContent(content);

        GameObject* item = GameObject::Create("Item", &content->transform());
        Image* image = item->AddComponent<Image>();
        // Anchored to the strip's left edge at mid height, so the item moves with the content and
        // its x of 100 counts from that edge.
        image->rectTransform().setAnchorMin({0, 0.5f});
        image->rectTransform().setAnchorMax({0, 0.5f});
        image->rectTransform().setSizeDelta({100, 100});
        image->rectTransform().setAnchoredPosition({100, 0});
        item->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    }
    // Presses at `from` and moves by `step` each frame, `steps` times, still holding.
    void DragFrom(Vector2 from, Vector2 step, int steps) {
        Pointer(InputEvent::Type::PointerDown, from);
        for (int i = 1; i <= steps; ++i)
            Pointer(InputEvent::Type::PointerMove, from + step * static_cast<float>(i));
    }
    float x() const { return content->anchoredPosition().x; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0;
    // The button's centre: 120 for the view's edge plus 100 for the item's place in the strip, at
    // half the screen's height.
    const Vector2 onItem{220, 480};  // the view's left edge is at x 120
};

TEST_F(ScrollRectTest, ADragOverAButtonMovesTheContentAndClicksNothing) {
    DragFrom(onItem, {-20, 0}, 10);
    // The drag starts at the first step, so the content trails the pointer by that step.
    EXPECT_FLOAT_EQ(x(), -180);
    // Ten steps of -20 end 200 to the left of the press, so the release happens where the pointer
    // already is and adds no movement.
    Pointer(InputEvent::Type::PointerUp, onItem + Vector2{-200, 0});
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollRectTest, TheContentGlidesOnAfterReleaseAndSlowsDown) {
    DragFrom(onItem, {-20, 0}, 10);
    Pointer(InputEvent::Type::PointerUp, onItem + Vector2{-200, 0});
    float released = x();
    float speed = scroll->velocity().x;
    EXPECT_LT(speed, -500);
    Frames(10);
    EXPECT_LT(x(), released - 50);
    // Velocity is negative while gliding left, so a greater value means a slower glide, and
    // staying below 0 shows that it has neither stopped nor turned back.
    EXPECT_GT(scroll->velocity().x, speed);
    EXPECT_LT(scroll->velocity().x, 0);
}

TEST_F(ScrollRectTest, StopMovementHaltsTheGlide) {
    DragFrom(onItem, {-20, 0}, 10);
    Pointer(InputEvent::Type::PointerUp, onItem + Vector2{-200, 0});
    // Two frames of gliding first, so that StopMovement has a running glide to end.
    Frames(2);
    scroll->StopMovement();
    float stopped = x();
    Frames(10);
    EXPECT_FLOAT_EQ(x(), stopped);
    EXPECT_EQ(scroll->velocity(), Vector2::zero());
}

TEST_F(ScrollRectTest, AnElasticViewGivesWayPastTheEdgeAndSpringsBack) {
    // The content starts at its left end, so a drag to the right pulls it past the edge. Five
    // steps of 20, less the first one that starts the drag, would give 80 with no resistance.
    DragFrom(onItem, {20, 0}, 5);
    EXPECT_GT(x(), 0);
    EXPECT_LT(x(), 80);  // less than the pointer's travel
    Pointer(InputEvent::Type::PointerUp, onItem + Vector2{100, 0});
    // The spring gets sixty frames to settle, and the half-unit tolerance allows for a small
    // remainder.
    Frames(60);
    EXPECT_NEAR(x(), 0, 0.5f);
}

TEST_F(ScrollRectTest, AClampedViewNeverShowsPastTheEdge) {
    scroll->setMovementType(ScrollRect::MovementType::Clamped);
    DragFrom(onItem, {20, 0}, 5);
    EXPECT_FLOAT_EQ(x(), 0);
    Pointer(InputEvent::Type::PointerUp, onItem + Vector2{100, 0});
    // Twenty steps of 60 travel 1200, well beyond the 700 hidden units, so the content must stop
    // at the far end.
    DragFrom(onItem, {-60, 0}, 20);
    EXPECT_FLOAT_EQ(x(), -700);
}

TEST_F(ScrollRectTest, NormalizedPositionSpansTheHiddenPartOfTheContent) {
    runtime.Frame(kTestFrame);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    // Half of the 700 hidden units is 350, and the content moves left to reveal them, hence the
    // minus sign.
    scroll->setHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(x(), -350);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 0.5f);
    scroll->setNormalizedPosition({1, 0});
    EXPECT_FLOAT_EQ(x(), -700);
}

TEST_F(ScrollRectTest, ATapOnTheButtonInsideStillClicks) {
    // No move comes between press and release, so no drag starts to take the click away from the
    // button.
    Pointer(InputEvent::Type::PointerDown, onItem);
    Pointer(InputEvent::Type::PointerUp, onItem);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, ContentOutsideTheViewCannotBeTouched) {
    // The button's centre goes from 220 to 120, right on the view's edge. A press at 100 is on the
    // half outside the view, one at 150 on the half still showing.
    content->setAnchoredPosition({-100, 0});
    runtime.Frame(kTestFrame);
    // The button now spans x 70..170 on screen; the view starts at 120.
    Pointer(InputEvent::Type::PointerDown, {100, 480});
    Pointer(InputEvent::Type::PointerUp, {100, 480});
    EXPECT_EQ(clicks, 0);
    Pointer(InputEvent::Type::PointerDown, {150, 480});
    Pointer(InputEvent::Type::PointerUp, {150, 480});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
