#include "game/progress/page_scroll_rect.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/progress/page_mark_manager.hpp"
#include "game/save/pref_keys.hpp"
#include "game/shell/se_manager.hpp"

namespace game {
namespace {

void ChangeMarkIfAny(int page) {
    // Scrollers without marks are common; the accessor would log each time it finds none.
    if (engine::FindObjectOfType<PageMarkManager>()) PageMarkManager::Instance()->ChangeMark(page);
}

void PlayEffect(engine::Ref<engine::AudioSource> SEManager::*effect) {
    SEManager* effects = SEManager::Instance.get();
    if (effects && effects->*effect) (effects->*effect)->Play();
}

}  // namespace

void PageScrollRect::Awake() {
    Measure(false);
}

// A scroller put together outside a scene build wakes before it is given its content.
void PageScrollRect::Start() {
    if (pageWidth <= 0.0f) Measure(true);
}

void PageScrollRect::Measure(bool complain) {
    engine::RectTransform* pages = content();
    auto* grid = pages ? pages->gameObject().GetComponent<engine::GridLayoutGroup>() : nullptr;
    if (!grid) {
        if (complain)
            engine::Log::Warning(gameObject().name() +
                                 ": a paged scroller needs a grid layout on its content");
        return;
    }
    cellX = grid->cellSize().x;
    spaceX = grid->spacing().x;
    pageWidth = cellX + spaceX;
    maxPageIndex = pages->transform().childCount() - 1;
}

int PageScrollRect::ActivePageCount() const {
    int count = 0;
    if (engine::RectTransform* pages = content()) {
        for (engine::Transform* child : pages->transform().children()) {
            if (child->gameObject().activeSelf()) ++count;
        }
    }
    return count;
}

// The rest position of page p is p * pageWidth - cellX / 2, so the half cell comes off before
// rounding; otherwise a drag of a few pixels one way would already count as the next page.
int PageScrollRect::NearestPage() const {
    if (pageWidth <= 0.0f || !content()) return 0;
    return static_cast<int>(std::lround((content()->anchoredPosition().x + cellX / 2.0f) / pageWidth));
}

float PageScrollRect::PageX(int page) const {
    return pageWidth * static_cast<float>(page) - cellX / 2.0f;
}

void PageScrollRect::OnInitializePotentialDrag(engine::PointerEventData& event) {
    ScrollRect::OnInitializePotentialDrag(event);
    engine::EventSystem::SendDragToParent(*this, engine::DragEvent::InitializePotentialDrag, event);
}

void PageScrollRect::OnBeginDrag(engine::PointerEventData& event) {
    const engine::Vector2 moved = event.position - event.pressPosition;
    const float dx = std::fabs(moved.x);
    const float dy = std::fabs(moved.y);
    routeToParent = (!horizontal() && dx > dy) || (!vertical() && dx < dy);
    if (routeToParent) {
        engine::EventSystem::SendDragToParent(*this, engine::DragEvent::BeginDrag, event);
        return;
    }
    if (content()) engine::Tween::Kill(*content());
    snapping_ = false;
    dragging_ = true;
    lastStepFrame_ = -1;
    ScrollRect::OnBeginDrag(event);
}

void PageScrollRect::OnDrag(engine::PointerEventData& event) {
    if (routeToParent) {
        engine::EventSystem::SendDragToParent(*this, engine::DragEvent::Drag, event);
        return;
    }
    if (event.delta.x != 0.0f || event.delta.y != 0.0f) {
        lastStep_ = event.delta;
        lastStepFrame_ = engine::Time::frameCount();
    }
    ScrollRect::OnDrag(event);
}

void PageScrollRect::OnEndDrag(engine::PointerEventData& event) {
    if (routeToParent) {
        engine::EventSystem::SendDragToParent(*this, engine::DragEvent::EndDrag, event);
    } else {
        ScrollRect::OnEndDrag(event);
    }
    routeToParent = false;
    dragging_ = false;
    StopMovement();
    if (pageWidth <= 0.0f || !content()) return;
    // Hidden pages are not laid out, so they cannot be scrolled to.
    maxPageIndex = std::max(0, ActivePageCount() - 1);

    int page = NearestPage();
    // The release frame's own movement, or else the step just before it: a finger that stopped
    // before lifting has not flicked.
    float step = event.delta.x;
    if (step == 0.0f && lastStepFrame_ >= engine::Time::frameCount() - 1) step = lastStep_.x;
    if (page == prevPageIndex && std::fabs(step) >= 1.0f) page += step > 0.0f ? 1 : -1;
    SnapTo(std::clamp(page, -maxPageIndex, 0));
}

void PageScrollRect::SnapTo(int page) {
    engine::RectTransform& pages = *content();
    const float from = pages.anchoredPosition().x;
    const float target = PageX(page);
    engine::Ref<engine::RectTransform> moving = &pages;
    engine::Tween::Kill(pages);
    snapping_ = true;
    engine::Ref<PageScrollRect> self = this;
    engine::Tween::Float(
        pages, [moving] { return moving ? moving->anchoredPosition().x : 0.0f; },
        [moving](float x) {
            if (moving) moving->setAnchoredPosition({x, moving->anchoredPosition().y});
        },
        target, kSnapSeconds)
        .SetUpdate(true)
        .OnComplete([self] {
            if (self) self->snapping_ = false;
        });
    PlayEffect(target > from ? &SEManager::Slide : &SEManager::Slide2);
    prevPageIndex = page;
    WritePref(pref_keys::kPageIndex, page);
    ChangeMarkIfAny(page);
}

// The content also moves without a drag (a scroll target, a remembered position); the page and
// its mark follow it once it rests there.
void PageScrollRect::LateUpdate() {
    ScrollRect::LateUpdate();
    if (dragging_ || snapping_ || pageWidth <= 0.0f || !content()) return;
    const int page = std::clamp(NearestPage(), -std::max(0, ActivePageCount() - 1), 0);
    if (page == prevPageIndex) return;
    prevPageIndex = page;
    ChangeMarkIfAny(page);
}

void PageScrollRect::Describe(nlohmann::json& fields) const {
    ScrollRect::Describe(fields);
    fields["pageWidth"] = pageWidth;
    fields["prevPageIndex"] = prevPageIndex;
    fields["maxPageIndex"] = maxPageIndex;
}

}  // namespace game
