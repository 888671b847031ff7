/*
 * Sets its object's width to what the grid needs for one row of the active children, counted
 * afresh on each call.
 */
#include "game/scenes/grid_content_fitter.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

void GridContentFitter::Fit() {
    auto* grid = gameObject().GetComponent<engine::GridLayoutGroup>();
    if (!grid) return;
    int cells = 0;
    for (engine::Transform* child : transform().children()) {
        if (child->gameObject().activeSelf()) ++cells;
    }
    const engine::Padding padding = grid->padding();
    // Three cells 100 wide, spaced 10 apart without padding, need 300 + 20 = 320. With no active
    // cell the max stops the gap count at 0.
    const float width = padding.left + padding.right + grid->cellSize().x * static_cast<float>(cells) +
                        grid->spacing().x * static_cast<float>(std::max(0, cells - 1));
    engine::RectTransform& rect = engine::RectTransform::Of(gameObject());
    if (rect.sizeDelta().x != width) rect.setSizeDelta({width, rect.sizeDelta().y});
}

}  // namespace game
