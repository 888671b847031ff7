#pragma once

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector.hpp"

namespace game {

// What one cut did to one object.
class Cleaver2DSliceInfo {
public:
    // Empty once the cut object is destroyed.
    engine::Ref<engine::GameObject> SlicedObject;
    // Where the segment enters and leaves the object's collider.
    engine::Vector2 SliceEnterWorldPosition;
    engine::Vector2 SliceExitWorldPosition;

    // The pieces, in creation order.
    std::vector<engine::Ref<engine::GameObject>>& ChildObjects() { return m_ChildObjects; }
    const std::vector<engine::Ref<engine::GameObject>>& ChildObjects() const { return m_ChildObjects; }

private:
    std::vector<engine::Ref<engine::GameObject>> m_ChildObjects;
};

}  // namespace game
