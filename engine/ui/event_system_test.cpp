/*
 * Plays taps, drags and moves on small canvases and checks which objects receive which hooks, and
 * in what order. Journal components write the hooks they get into one shared log, so a test can
 * compare the whole sequence or count single entries; Button tests count clicks instead. Positions
 * are mostly taken from the centre of a 540 x 960 screen, and the canvases have no scaler, so
 * element sizes can be read as pixels.
 */
#include "engine/ui/event_system.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Writes every pointer and drag hook it receives as "name.Hook".
class Journal : public Behaviour {
public:
    // The two flags decide which lookups find this component; the log is held by reference and
    // must outlive its hook calls.
    Journal(std::vector<std::string>& log, bool pointer, bool drag)
        : log_(log), pointer_(pointer), drag_(drag) {}
    void OnPointerEnter(PointerEventData&) override { Write("Enter"); }
    void OnPointerExit(PointerEventData&) override { Write("Exit"); }
    void OnPointerDown(PointerEventData&) override { Write("Down"); }
    void OnPointerUp(PointerEventData&) override { Write("Up"); }
    void OnPointerClick(PointerEventData&) override { Write("Click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Write("PotentialDrag"); }
    void OnBeginDrag(PointerEventData&) override { Write("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Write("Drag"); }
    void OnEndDrag(PointerEventData&) override { Write("EndDrag"); }
    bool HandlesPointerEvents() const override { return pointer_; }
    bool HandlesDragEvents() const override { return drag_; }

private:
    // The object's name goes first, so one log keeps the hooks of several objects apart.
    void Write(const char* hook) { log_.push_back(gameObject().name() + "." + hook); }
    std::vector<std::string>& log_;
    bool pointer_;
    bool drag_;
};

class EventSystemTest : public RuntimeTest {
protected:
    void SetUp() override { Screen::SetSize(540, 960); }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto* canvas = GameObject::Create(name)->AddComponent<Canvas>();
        canvas->setSortingOrder(sortingOrder);
        return canvas;
    }
    // A square of `size` UI units centred `offset` from the parent's centre.
    Image* MakeImage(const std::string& name, GameObject& parent, Vector2 offset = {}, float size = 100) {
        // Children drawn later lie on top, so the order of these calls decides which of two
        // overlapping siblings is hit.
        GameObject* go = GameObject::Create(name, &parent.transform());
        auto* image = go->AddComponent<Image>();
        image->rectTransform().setSizeDelta({size, size});
        image->rectTransform().setAnchoredPosition(offset);
        return image;
    }
    // By default the journal answers pointer hooks only, so drag lookups pass over it.
    Journal* Listen(GameObject& object, bool pointer = true, bool drag = false) {
        return object.AddComponent<Journal>(log, pointer, drag);
    }
    void Press(Vector2 p) { Pointer(InputEvent::Type::PointerDown, p); }
    void MoveTo(Vector2 p) { Pointer(InputEvent::Type::PointerMove, p); }
    void Release(Vector2 p) { Pointer(InputEvent::Type::PointerUp, p); }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    std::vector<std::string> log;
    const Vector2 centre{270, 480};
};

TEST_F(EventSystemTest, TheLaterOfTwoOverlappingImagesTakesTheClick) {
    Canvas* canvas = MakeCanvas("Canvas");
    Listen(MakeImage("Below", canvas->gameObject())->gameObject());
    // Below spans x 220 to 320 and Above 250 to 350, so the centre at 270 lies in both.
    Listen(MakeImage("Above", canvas->gameObject(), {30, 0})->gameObject());
    Tap(centre);
    EXPECT_EQ(Count("Above.Click"), 1);
    EXPECT_EQ(Count("Below.Click"), 0);
    // Only the lower one lies under a point left of the upper one.
    Tap(centre + Vector2{-40, 0});
    EXPECT_EQ(Count("Below.Click"), 1);
}

TEST_F(EventSystemTest, AHigherSortingOrderWinsOverALaterCanvas) {
    // High is created first, so without the orders the newer Low would be in front.
    Canvas* high = MakeCanvas("High", 5);
    Canvas* low = MakeCanvas("Low", 1);
    Listen(MakeImage("OnHigh", high->gameObject())->gameObject());
    Listen(MakeImage("OnLow", low->gameObject())->gameObject());
    Tap(centre);
    EXPECT_EQ(Count("OnHigh.Click"), 1);
    EXPECT_EQ(Count("OnLow.Click"), 0);
}

TEST_F(EventSystemTest, AnImageThatIsNoRaycastTargetDoesNotBlock) {
    Canvas* canvas = MakeCanvas("Canvas");
    Listen(MakeImage("Below", canvas->gameObject())->gameObject());
    // The cover is drawn last and answers pointer hooks, so only the raycast flag can let the tap
    // reach Below.
    Image* cover = MakeImage("Cover", canvas->gameObject(), {}, 400);
    Listen(cover->gameObject());
    cover->setRaycastTarget(false);
    Tap(centre);
    EXPECT_EQ(Count("Below.Click"), 1);
    EXPECT_EQ(Count("Cover.Click"), 0);
}

TEST_F(EventSystemTest, InactiveObjectsAndDisabledGraphicsAreNotHit) {
    Canvas* canvas = MakeCanvas("Canvas");
    Listen(MakeImage("Below", canvas->gameObject())->gameObject());
    // This image and the next come later in the order at the same place, so either would take the
    // hit from Below if it still counted.
    MakeImage("Hidden", canvas->gameObject())->gameObject().SetActive(false);
    MakeImage("Disabled", canvas->gameObject())->setEnabled(false);
    Tap(centre);
    EXPECT_EQ(Count("Below.Click"), 1);
}

TEST_F(EventSystemTest, AClickBubblesToTheParentButton) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* body = MakeImage("Body", canvas->gameObject(), {}, 200);
    auto* button = body->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The icon is the topmost hit but has no handler of its own, so the search climbs to the
    // body's button.
    MakeImage("Icon", body->gameObject(), {}, 50);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ReplacedListenersAreTheOnlyOnesCalled) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* button = MakeImage("Button", canvas->gameObject())->gameObject().AddComponent<Button>();
    std::vector<std::string> calls;
    button->onClick.AddListener([&] { calls.push_back("old"); });
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { calls.push_back("new"); });
    Tap(centre);
    EXPECT_EQ(calls, std::vector<std::string>{"new"});
}

TEST_F(EventSystemTest, ADisabledButtonSwallowsTheClickAndShowsItsDisabledTint) {
    Canvas* canvas = MakeCanvas("Canvas");
    // Behind is a sibling and not a parent, so bubbling cannot reach it, and the button's own
    // image blocks the hit test.
    Listen(MakeImage("Behind", canvas->gameObject(), {}, 300)->gameObject());
    Image* body = MakeImage("Button", canvas->gameObject());
    auto* button = body->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->setInteractable(false);
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Count("Behind.Click"), 0);
    EXPECT_EQ(body->tint(), button->colors().disabledColor);
    button->setInteractable(true);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AButtonLooksPressedOnlyWhileHeld) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* body = MakeImage("Button", canvas->gameObject());
    auto* button = body->gameObject().AddComponent<Button>();
    Press(centre);
    EXPECT_EQ(body->tint(), button->colors().pressedColor);
    Release(centre);
    // Only the pressed tint is ruled out, since the pointer still rests on the button after the
    // release.
    EXPECT_NE(body->tint(), button->colors().pressedColor);
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOnThePressedElement) {
    Canvas* canvas = MakeCanvas("Canvas");
    Listen(MakeImage("A", canvas->gameObject(), {-100, 0})->gameObject());
    Listen(MakeImage("B", canvas->gameObject(), {100, 0})->gameObject());
    // The press lands on A at x = 170 and the release on B at x = 370. A still gets the pointer-up
    // because the press remembered it, but the handler under the release differs, so neither is
    // clicked.
    Press(centre + Vector2{-100, 0});
    Release(centre + Vector2{100, 0});
    EXPECT_EQ(Count("A.Down"), 1);
    EXPECT_EQ(Count("A.Up"), 1);
    EXPECT_EQ(Count("A.Click") + Count("B.Click"), 0);
}

TEST_F(EventSystemTest, HooksArriveInOrderAndADragCancelsTheClick) {
    Canvas* canvas = MakeCanvas("Canvas");
    Listen(MakeImage("Both", canvas->gameObject(), {}, 400)->gameObject(), true, true);
    Press(centre);
    MoveTo(centre + Vector2{4, 0});  // under the drag threshold
    // 30 pixels from the press passes the threshold of 10, so this one move gives both BeginDrag
    // and the first Drag; the next gives the second Drag. The object keeps its press, hence Up at
    // the release, before EndDrag.
    MoveTo(centre + Vector2{30, 0});
    MoveTo(centre + Vector2{40, 0});
    Release(centre + Vector2{40, 0});
    EXPECT_EQ(log,
              (std::vector<std::string>{"Both.Enter", "Both.Down", "Both.PotentialDrag", "Both.BeginDrag",
                                        "Both.Drag", "Both.Drag", "Both.Up", "Both.EndDrag"}));
}

TEST_F(EventSystemTest, DragsGoToTheFirstParentThatAnswersThemAndThePressIsReleased) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* list = MakeImage("List", canvas->gameObject(), {}, 400);
    Listen(list->gameObject(), false, true);
    Listen(MakeImage("Item", list->gameObject())->gameObject(), true, false);
    Press(centre);
    // Item reaches only 50 units up from the centre, so the pointer leaves it and stays inside
    // List. Hover is updated before the drag, which puts Item.Exit ahead of List.BeginDrag. Item
    // loses its press to the drag, so its Up comes then and not at the release.
    MoveTo(centre + Vector2{0, 80});
    Release(centre + Vector2{0, 80});
    EXPECT_EQ(log, (std::vector<std::string>{"Item.Enter", "Item.Down", "List.PotentialDrag", "Item.Exit",
                                             "List.BeginDrag", "Item.Up", "List.Drag", "List.EndDrag"}));
}

TEST_F(EventSystemTest, EnterAndExitReachEveryObjectWhoseSubtreeThePointerCrosses) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* panel = MakeImage("Panel", canvas->gameObject(), {}, 400);
    Listen(panel->gameObject());
    Listen(MakeImage("Left", panel->gameObject(), {-100, 0})->gameObject());
    Listen(MakeImage("Right", panel->gameObject(), {100, 0})->gameObject());
    MoveTo(centre + Vector2{-100, 0});
    // The pointer goes from one child to the other without leaving Panel, so Panel is neither
    // exited nor entered again. The last move leaves everything, innermost first.
    MoveTo(centre + Vector2{100, 0});
    MoveTo({5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"Left.Enter", "Panel.Enter", "Left.Exit", "Right.Enter",
                                             "Right.Exit", "Panel.Exit"}));
}

TEST_F(EventSystemTest, AComponentCanHandItsDragToTheParent) {
    struct Forwarder : Behaviour {
        void OnBeginDrag(PointerEventData& e) override {
            EventSystem::SendDragToParent(*this, DragEvent::BeginDrag, e);
        }
        void OnDrag(PointerEventData& e) override {
            EventSystem::SendDragToParent(*this, DragEvent::Drag, e);
        }
        bool HandlesDragEvents() const override { return true; }
    };
    Canvas* canvas = MakeCanvas("Canvas");
    Image* outer = MakeImage("Outer", canvas->gameObject(), {}, 400);
    Listen(outer->gameObject(), false, true);
    // Inner is the nearest drag receiver, so Outer hears only the two hooks that Forwarder passes
    // on and no PotentialDrag.
    MakeImage("Inner", outer->gameObject())->gameObject().AddComponent<Forwarder>();
    Press(centre);
    MoveTo(centre + Vector2{50, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"Outer.BeginDrag", "Outer.Drag"}));
}

TEST_F(EventSystemTest, KnowsWhenThePointerIsOverUi) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeImage("Panel", canvas->gameObject());
    MoveTo(centre);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    // The panel reaches 50 units from the centre on each side, so a point near the screen's corner
    // is clear of it.
    MoveTo({5, 5});
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(EventSystemTest, ATurnedElementIsHitByItsOutline) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* bar = MakeImage("Bar", canvas->gameObject());
    bar->rectTransform().setSizeDelta({200, 20});
    // The quarter turn makes the bar 20 wide and 200 high. The tap 90 above the centre hits it,
    // while the one 90 to the right would hit only the unturned shape, so one click is expected.
    bar->transform().setLocalRotation(90);
    Listen(bar->gameObject());
    Tap(centre + Vector2{0, 90});
    Tap(centre + Vector2{90, 0});
    EXPECT_EQ(Count("Bar.Click"), 1);
}

}  // namespace
}  // namespace engine
