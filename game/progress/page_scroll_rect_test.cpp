/*
 * Drives a pager with simulated pointer input, one event per frame, and checks where it comes to
 * rest. The fixture builds a row of five pages with a mark for each, and Drag turns a list of
 * steps into a press, moves and a release, then leaves time for the snap. Results are read from
 * prevPageIndex, the content's x, the stored pageIndex and the lit mark. Page indices run from 0
 * down to -4 while marks count up from 0, so page -2 belongs to mark 2.
 */
#include "game/progress/page_scroll_rect.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/progress/page_mark_manager.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::Vector2;

// Five 200-unit pages with 40 between them, in a view one page wide in the middle of a
// 540 x 960 screen (one unit per pixel), with a mark per page.
class PagedScroller : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
        auto* canvas = GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        GameObject* view = GameObject::Create("Pager", &canvas->transform());
        view->AddComponent<engine::Image>()->rectTransform().setSizeDelta({200, 200});
        GameObject* pages = GameObject::Create("Pages", &view->transform());
        content = &engine::RectTransform::Of(*pages);
        // The pivot at the left edge makes x the position of the content's left edge, so -100,
        // half the view's width, lines page 0 up with the view.
        content->setPivot({0, 0.5f});
        content->setSizeDelta({5 * 200 + 4 * 40, 200});
        content->setAnchoredPosition({-100, 0});
        auto* layout = pages->AddComponent<engine::GridLayoutGroup>();
        layout->setCellSize({200, 200});
        layout->setSpacing({40, 0});
        layout->setConstraint(engine::GridLayoutGroup::Constraint::FixedRowCount);
        layout->setConstraintCount(1);
        for (int i = 0; i < 5; ++i) GameObject::Create("Page", &pages->transform());
        scroll = view->AddComponent<PageScrollRect>();
        scroll->setContent(content);
        scroll->setVertical(false);
        auto* marks = GameObject::Create("Marks")->AddComponent<PageMarkManager>();
        for (int i = 0; i < 5; ++i) {
            marks->Marks.emplace_back(
                GameObject::Create("Mark", &marks->transform())->AddComponent<engine::Image>());
        }
        runtime.Frame(engine::kTestFrame);
    }
    // TearDown runs before the fixture's members are destroyed, so the store closes while its
    // folder object still exists.
    void TearDown() override { engine::PlayerPrefs::Close(); }

    // Presses in the view's middle, moves by each step in turn (one per frame), releases where
    // the last step ended, and lets the snap finish.
    void Drag(const std::vector<float>& steps) {
        Vector2 at{270, 480};
        Frame(InputEvent::Type::PointerDown, at);
        // One frame per move makes each number the distance covered in that frame, which is what
        // tells a flick from a slow drag. A step of 0 is a frame in which the pointer holds still.
        for (float step : steps) Frame(InputEvent::Type::PointerMove, at += Vector2{step, 0});
        Frame(InputEvent::Type::PointerUp, at);
        Frames(30);
    }
    void Frame(InputEvent::Type type, Vector2 at) {
        engine::Input::QueuePointer(type, at);
        runtime.Frame(engine::kTestFrame);
    }
    static bool Lit(int mark) {
        return PageMarkManager::Instance()->Marks[static_cast<size_t>(mark)]->color() ==
               engine::Color::white();
    }

    engine::TestFolder folder;
    PageScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
};

TEST_F(PagedScroller, MeasuresItsPagesFromTheContentGrid) {
    EXPECT_FLOAT_EQ(scroll->pageWidth, 240);
    EXPECT_FLOAT_EQ(scroll->cellX, 200);
    EXPECT_FLOAT_EQ(scroll->spaceX, 40);
    EXPECT_EQ(scroll->maxPageIndex, 4);
}

TEST_F(PagedScroller, ComesToRestOnWholePages) {
    struct Case {
        const char* name;
        std::vector<float> steps;
        int page;
    };
    // Pages lie 240 units apart, so the nearest page changes after 120 unless a flick turns it.
    // The first drag covers only 32 units but ends on a step of 16, so it turns; the second covers
    // 28 and ends on two still frames, so it stays. The third covers 482, two pages and a little,
    // and its last step of 2 adds no further page. The fourth moves right from page 0, where no
    // page lies.
    const std::vector<Case> cases = {
        {"a short drag with a quick last step flicks on", {-12, -4, -16}, -1},
        {"a short drag that stops before lifting stays", {-12, -16, 0, 0}, 0},
        {"a long slow drag turns as far as it went", {-60, -60, -60, -60, -60, -60, -60, -60, -2}, -2},
        {"a flick right at the first page stays", {14, 16}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one pager, so each has to start from page 0 again.
        content->setAnchoredPosition({-100, 0});
        scroll->prevPageIndex = 0;
        Drag(c.steps);
        EXPECT_EQ(scroll->prevPageIndex, c.page);
        EXPECT_NEAR(content->anchoredPosition().x, 240.0f * static_cast<float>(c.page) - 100, 0.01f);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("pageIndex"), c.page);
        EXPECT_TRUE(Lit(-c.page));
        // Checks a mark that must be dark: mark 1 when page 0 is lit, mark 0 otherwise.
        EXPECT_FALSE(Lit(c.page == 0 ? 1 : 0));
    }
}

TEST_F(PagedScroller, NeverRestsOnAHiddenOrMissingPage) {
    content->transform().GetChild(4)->gameObject().SetActive(false);
    content->transform().GetChild(3)->gameObject().SetActive(false);
    // Each drag goes 690 units left, almost three pages, so four of them push well past page -2,
    // the last one still active.
    for (int i = 0; i < 4; ++i) Drag({-60, -60, -60, -60, -60, -60, -60, -60, -60, -60, -60, -30});
    EXPECT_EQ(scroll->prevPageIndex, -2);
    EXPECT_EQ(scroll->maxPageIndex, 2);
}

TEST_F(PagedScroller, FollowsTheContentWhenSomethingElseMovesIt) {
    content->setAnchoredPosition({240.0f * -3 - 100, 0});
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(scroll->prevPageIndex, -3);
    EXPECT_TRUE(Lit(3));
    // These 24 units count as a flick. Ending on -4 shows that it starts from page -3, where the
    // content was put, and not from page 0.
    Drag({-14, -10});
    EXPECT_EQ(scroll->prevPageIndex, -4) << "a flick from there turns one page on";
}

using PageMarks = engine::RuntimeTest;

TEST_F(PageMarks, AMarkThatDoesNotExistChangesNothing) {
    auto* marks = GameObject::Create("Marks")->AddComponent<PageMarkManager>();
    marks->Marks.emplace_back(GameObject::Create("Mark")->AddComponent<engine::Image>());
    marks->Marks.emplace_back(GameObject::Create("Mark")->AddComponent<engine::Image>());
    marks->ChangeMark(-1);
    EXPECT_EQ(marks->Marks[1]->color(), engine::Color::white());
    EXPECT_EQ(marks->Marks[0]->color(), (engine::Color{0, 0, 0, 0.5f}));
    // With two marks, page -2 asks for index 2 and page 1 for index -1, both outside the list.
    for (int page : {-2, 1}) {
        marks->ChangeMark(page);
        EXPECT_EQ(marks->Marks[1]->color(), engine::Color::white()) << page;
        EXPECT_EQ(marks->Marks[0]->color(), (engine::Color{0, 0, 0, 0.5f})) << page;
    }
}

}  // namespace
}  // namespace game
