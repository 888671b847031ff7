#pragma once

#include "engine/core/game_object.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace game {

class SkinChangerManager;

// The skin list's vertical scroll view: its content is a one-column grid, one cell a skin.
class PageScrollRect_Item : public engine::ScrollRect {
public:
    float pageHeight = 0.0f;
    int prevPageIndex = 0;
    int maxPageIndex = 0;
    float cellY = 0.0f;
    float spaceY = 0.0f;
    engine::Ref<SkinChangerManager> scm;

    // Where the content rests with skin k in the frame.
    float PageY(int k);
    // Reads the content grid's cell and spacing; done when the list starts, or sooner if asked.
    void Measure();

    // Touching the list stops the manager's move to a skin; letting go settles on the nearest.
    void OnInitializePotentialDrag(engine::PointerEventData& event) override;
    void OnEndDrag(engine::PointerEventData& event) override;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
