/*
 * Ties the skin list's scrolling to the skin manager: the measured grid gives the height of one
 * step, a touch stops the manager's running move, and letting go has it pick a skin and glide
 * there.
 */
#include "game/rewards/page_scroll_rect_item.hpp"

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/rewards/skin_changer_manager.hpp"
#include "game/save/pref_keys.hpp"

namespace game {

void PageScrollRect_Item::Awake() {
    engine::ScrollRect::Awake();
    scm = SkinChangerManager::Instance();
}

void PageScrollRect_Item::Measure() {
    engine::RectTransform* list = content();
    if (!list) return;
    if (auto* grid = list->gameObject().GetComponent<engine::GridLayoutGroup>()) {
        cellY = grid->cellSize().y;
        spaceY = grid->spacing().y;
        pageHeight = cellY + spaceY;
    }
    maxPageIndex = list->transform().childCount() - 1;
}

// With cells of 100 and spacing of 20 a step is 120, so skin 0 rests at -50 and skin 2 at 240 - 50
// = 190.
float PageScrollRect_Item::PageY(int k) {
    if (pageHeight <= 0.0f) Measure();
    return pageHeight * static_cast<float>(k) - cellY / 2.0f;
}

void PageScrollRect_Item::Start() {
    Measure();
    engine::RectTransform* list = content();
    if (!list) return;
    engine::Log::Info("maxPageIndex : " + std::to_string(maxPageIndex));
    list->setAnchoredPosition({list->anchoredPosition().x, PageY(ReadPref(pref_keys::kIndexSelectedBall))});
}

void PageScrollRect_Item::OnEndDrag(engine::PointerEventData& event) {
    engine::ScrollRect::OnEndDrag(event);
    if (!scm) return;
    // Picks first, because ContentMove glides to the index this leaves as current.
    scm->SelectSkin_Ball();
    scm->ContentMove();
}

void PageScrollRect_Item::OnInitializePotentialDrag(engine::PointerEventData& event) {
    if (scm) scm->TweenKill();
    engine::ScrollRect::OnInitializePotentialDrag(event);
}

}  // namespace game
