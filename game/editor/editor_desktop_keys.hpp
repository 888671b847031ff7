#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// What a stage maker at a desktop has instead of a second finger, and the keys editors have:
// Ctrl+Z / Ctrl+Shift+Z (or Ctrl+Y) undo and redo, Ctrl+C / Ctrl+V / Ctrl+D copy, paste and
// duplicate the picked object, Delete removes it, the arrows turn (4 degrees) and resize (0.2) it,
// the wheel resizes the object under the pointer in 0.2 steps and a right-drag turns it in 30
// degree steps, G snaps moves to a 0.5 grid, Space starts and stops test play, F1 or "?" shows
// the help. Keys go to a text field instead while one is being typed in.
class EditorDesktopKeys : public engine::Behaviour {
protected:
    void Update() override;
};

}  // namespace game
