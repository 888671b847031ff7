/*
 * Builds the two side-by-side buttons for passing a stage on: one calls the row's own
 * ShareController through a tested Ref, the other copies the stage code with a free function and
 * needs no object.
 */
#include "game/scenes/prefabs/stage_share_row.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/scenes/prefabs/panel_parts.hpp"
#include "game/share/share_controller.hpp"
#include "game/share/shared_code.hpp"

namespace game {

// The buttons are 450 wide with centres at -250 and 250, so they span -475 to -25 and 25 to 475,
// with 50 between them.
void MakeStageShareRow(engine::Transform& canvas) {
    engine::GameObject* row = engine::GameObject::Create("StageShare", &canvas);
    engine::RectTransform::Of(*row).StretchToParent();
    auto* share = row->AddComponent<ShareController>();
    share->UseStoreLinks();
    engine::Ref<ShareController> shareRef = share;
    panel_parts::OfferButton("Share", row->transform(), "art/button_wide.svg", "art/icon_share.svg",
                             {-250, -870}, {450, 120}, "Share", "シェア", [shareRef] {
                                 if (shareRef) shareRef->_shareForEdit(false);
                             });
    panel_parts::OfferButton("CopyStageCode", row->transform(), "art/button_wide.svg", "art/icon_edit.svg",
                             {250, -870}, {450, 120}, "Copy stage code", "コードをコピー",
                             [] { CopyCurrentStageCode(); });
}

}  // namespace game
