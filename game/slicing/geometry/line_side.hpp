#pragma once

namespace game {

// Which side of a directed line a point lies on, looking from its first point towards its second.
// The values are stored, so they stay fixed.
enum class LineSide : int {
    Left = 0,
    Right = 1,
    On = 2,
};

}  // namespace game
