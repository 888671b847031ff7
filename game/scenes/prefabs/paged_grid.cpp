/*
 * Builds a sideways scroller over a single row of pages, and a matching row of page marks. Both
 * rows are one-row grid layouts with a content fitter, so pages and marks are placed by the layout
 * and not by hand. The two are joined by the pages object alone: the mark row keeps a reference to
 * it and recounts its active children in LateUpdate. A page switched on or off later therefore
 * changes the marks without a call.
 */
#include "game/scenes/prefabs/paged_grid.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/progress/page_mark_manager.hpp"
#include "game/progress/page_scroll_rect.hpp"
#include "game/scenes/grid_content_fitter.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

constexpr Vector2 kMarkSize{26, 26};
constexpr float kMarkGap = 12;

// One mark per page that is shown, in page order.
class PageMarksFollowPages : public engine::Behaviour {
public:
    // May go empty while the mark row lives on; the marks then stay as they last were.
    engine::Ref<GameObject> pages;

protected:
    // Marks are matched by count and not by identity. With pages 1 and 3 of three active, shown is
    // 2 and the first two marks are on. Pages beyond the number of marks get none.
    void LateUpdate() override {
        if (!pages) return;
        int shown = 0;
        for (engine::Transform* page : pages->transform().children()) {
            if (page->gameObject().activeSelf()) ++shown;
        }
        int index = 0;
        for (engine::Transform* mark : transform().children()) mark->gameObject().SetActive(index++ < shown);
    }
};

}  // namespace

PagedGrid MakePagedGrid(const std::string& name, engine::Transform& parent, Vector2 pageSize, float gap,
                        Vector2 position, const std::function<void(engine::Transform& pages)>& fillPages) {
    PagedGrid grid;
    grid.view = GameObject::Create(name, &parent);
    RectTransform& viewRect = RectTransform::Of(*grid.view);
    viewRect.setSizeDelta(pageSize);
    viewRect.setAnchoredPosition(position);
    // Invisible, so that a drag between two cells still reaches the scroller.
    grid.view->AddComponent<engine::Image>()->setColor(engine::Color::clear());

    grid.pages = GameObject::Create("Pages", &grid.view->transform());
    RectTransform& pagesRect = RectTransform::Of(*grid.pages);
    pagesRect.setPivot({0.0f, 0.5f});
    pagesRect.setSizeDelta(pageSize);
    // With the pivot on its left edge the row grows to the right, and half a page to the left puts
    // page one exactly in the view: a 600-wide page gives x = -300.
    pagesRect.setAnchoredPosition({-pageSize.x / 2, 0});
    auto* layout = grid.pages->AddComponent<engine::GridLayoutGroup>();
    layout->setCellSize(pageSize);
    layout->setSpacing({gap, 0});
    layout->setConstraint(engine::GridLayoutGroup::Constraint::FixedRowCount);
    layout->setConstraintCount(1);
    grid.pages->AddComponent<GridContentFitter>();
    fillPages(grid.pages->transform());

    grid.scroller = grid.view->AddComponent<PageScrollRect>();
    grid.scroller->setContent(&pagesRect);
    grid.scroller->setVertical(false);
    grid.scroller->setMovementType(engine::ScrollRect::MovementType::Elastic);
    return grid;
}

PageMarkManager* MakePageMarks(engine::Transform& parent, GameObject& pages, Vector2 position, int count) {
    GameObject* row = GameObject::Create("PageMarks", &parent);
    RectTransform& rect = RectTransform::Of(*row);
    rect.setSizeDelta(kMarkSize);
    rect.setAnchoredPosition(position);
    auto* grid = row->AddComponent<engine::GridLayoutGroup>();
    grid->setCellSize(kMarkSize);
    grid->setSpacing({kMarkGap, 0});
    grid->setConstraint(engine::GridLayoutGroup::Constraint::FixedRowCount);
    grid->setConstraintCount(1);
    row->AddComponent<GridContentFitter>();
    row->AddComponent<PageMarksFollowPages>()->pages = &pages;
    auto* marks = row->AddComponent<PageMarkManager>();
    // The marks are made once; afterwards they are just switched on and off, so count has to cover
    // the largest number of pages that can be shown.
    for (int i = 0; i < count; ++i) {
        GameObject* mark = GameObject::Create("Mark" + std::to_string(i + 1), &row->transform());
        auto* image = mark->AddComponent<engine::Image>();
        image->setSprite(engine::Sprite::Load("art/page_dot_active.svg"));
        image->setRaycastTarget(false);
        image->setColor(i == 0 ? engine::Color::white() : engine::Color{0, 0, 0, 0.5f});
        // Kept in page order, so Marks[i] belongs to the i-th page shown.
        marks->Marks.emplace_back(image);
    }
    return marks;
}

}  // namespace game
