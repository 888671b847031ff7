#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class ScrollRect;
}

namespace game {

// Beside a scroll view: the content opens where the player last left it, remembered by the scroll
// view's object name.
class ScrollRect_Home : public engine::Behaviour {
public:
    void OnEndDrag(engine::PointerEventData& event) override;
    bool HandlesDragEvents() const override { return true; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::ScrollRect* Scroll() const;
    std::string Key() const;
    // A stored position from another layout, or a damaged file, may lie outside the content.
    engine::Routine ClampAtEndOfFrame();
};

}  // namespace game
