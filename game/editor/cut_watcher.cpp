/*
 * Follows the left mouse button from press to release over successive calls and gives a cut only
 * on the release frame; the press's verdicts are kept in members between calls, so Watch must run
 * every frame.
 */
#include "game/editor/cut_watcher.hpp"

#include "engine/input/input.hpp"
#include "engine/ui/event_system.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"

namespace game {

std::optional<StageSolutionCut> CutWatcher::Watch(const Cleaver2DDemoManager& manager, int frame) {
    if (engine::Input::GetMouseButtonDown(0)) {
        // A press on the bar's buttons is no cut.
        pressing_ = !engine::EventSystem::IsPointerOverUI();
        refused_ = manager.pressRefused;
        held_ = false;
        pressFrame_ = frame;
    } else if (engine::Input::GetMouseButton(0)) {
        // Pressed on frame 10 and released on frame 11, with no held frame between, gives no cut.
        held_ = held_ || pressing_;
    } else if (engine::Input::GetMouseButtonUp(0) && pressing_) {
        pressing_ = false;
        const engine::Vector2 from(manager.cutStartVec);
        const engine::Vector2 to(manager.cutEndVec);
        if (held_ && !refused_ && !Cleaver2DDemoManager::isCantCutArea(from.x) &&
            !Cleaver2DDemoManager::isCantCutArea(to.x)) {
            return StageSolutionCut{pressFrame_, frame, from, to};
        }
    }
    return std::nullopt;
}

}  // namespace game
