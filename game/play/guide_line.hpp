#pragma once

#include <array>

#include "engine/core/behaviour.hpp"
#include "engine/math/vector.hpp"

namespace game {

// The straight line of the cut guide, between two world points. The object's sprite is laid
// along the segment: placed at its middle, turned to its direction and stretched to its length,
// so any horizontal strip of art serves as the line.
class GuideLine : public engine::Behaviour {
public:
    engine::Vector3 GetPosition(int index) const { return points_.at(index); }
    // index 0 is the start of the line, 1 its end.
    void SetPosition(int index, engine::Vector3 world);

    void Describe(nlohmann::json& fields) const override;

private:
    void Layout();

    std::array<engine::Vector3, 2> points_{};
};

}  // namespace game
