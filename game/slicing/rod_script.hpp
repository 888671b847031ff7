#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Rigidbody2D;
}

namespace game {

// A cuttable rod pinned to axles. A rod placed in the stage is joined to its axles when created;
// a piece cut from a rod joins, for a few frames, every axle of the cut rod that it still covers.
class RodScript : public engine::Behaviour {
public:
    // The axles this rod is joined to.
    std::vector<engine::Ref<engine::Rigidbody2D>> AxisRigs;
    // Axles this rod may still join: the cut rod's.
    std::vector<engine::Ref<engine::Rigidbody2D>> CandidateAxisRigs;
    bool CantCut = false;
    bool WithoutShadow = false;
    bool axisCheckEnable = true;
    // How long after spawnTIme the rod looks for candidate axles: ten frames of the frame it was made in.
    float axisCheckEnableInterval = 0.0f;
    float spawnTIme = 0.0f;

    // Joins the rod to every axle in AxisRigs: welded to a motor, hinged to anything else, each
    // pinned where the rod lies now.
    void MakeJoint();
    // Removes the joints that hold this rod to its axles, for a rod about to go: a joint left
    // holding a body that is gone has to be dropped by the physics, which warns about it.
    void ReleaseAxles();

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
};

}  // namespace game
