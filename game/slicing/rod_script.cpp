#include "game/slicing/rod_script.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/fixed_joint2d.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/joint2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "game/slicing/rod_rotation.hpp"
#include "game/slicing/rod_shadow.hpp"

namespace game {

namespace {

constexpr float kAxisCheckFrames = 10.0f;

bool Holds(const std::vector<engine::Ref<engine::Rigidbody2D>>& axles, const engine::Rigidbody2D* axle) {
    return std::any_of(axles.begin(), axles.end(), [axle](const auto& a) { return a.get() == axle; });
}

}  // namespace

void RodScript::Awake() {
    MakeJoint();
}

void RodScript::MakeJoint() {
    axisCheckEnableInterval = kAxisCheckFrames * engine::Time::deltaTime();
    spawnTIme = engine::Time::time();
    if (!WithoutShadow && !gameObject().GetComponent<RodShadow>()) {
        gameObject().AddComponent<RodShadow>();
    }
    auto* own = gameObject().GetComponent<engine::Rigidbody2D>();
    if (!own) {
        return;
    }
    for (const engine::Ref<engine::Rigidbody2D>& axle : AxisRigs) {
        if (!axle) {
            continue;
        }
        engine::GameObject& axleObject = axle->gameObject();
        engine::Joint2D* joint = nullptr;
        if (axleObject.GetComponent<RodRotation>()) {
            joint = axleObject.AddComponent<engine::FixedJoint2D>();
        } else {
            joint = axleObject.AddComponent<engine::HingeJoint2D>();
        }
        // The connected anchor is taken now and then frozen, so the rod stays pinned where it
        // was placed even if it moves before the joint is built.
        joint->setConnectedBody(own);
        joint->setAutoConfigureConnectedAnchor(false);
    }
}

void RodScript::ReleaseAxles() {
    const auto* own = gameObject().GetComponent<engine::Rigidbody2D>();
    if (!own) {
        return;
    }
    for (const engine::Ref<engine::Rigidbody2D>& axle : AxisRigs) {
        if (!axle) {
            continue;
        }
        for (engine::Joint2D* joint : axle->gameObject().GetComponents<engine::Joint2D>()) {
            if (joint->connectedBody() == own) {
                // Disabling takes the physics joint away at once; the component goes at the end
                // of the frame.
                joint->setEnabled(false);
                engine::Destroy(joint);
            }
        }
    }
}

void RodScript::OnTriggerStay2D(engine::Collider2D& other) {
    if (!axisCheckEnable) {
        return;
    }
    if (engine::Time::time() - spawnTIme > axisCheckEnableInterval) {
        axisCheckEnable = false;
        return;
    }
    engine::Rigidbody2D* axle = other.attachedRigidbody();
    if (!axle || !Holds(CandidateAxisRigs, axle) || Holds(AxisRigs, axle)) {
        return;
    }
    auto* own = gameObject().GetComponent<engine::Rigidbody2D>();
    if (!own) {
        return;
    }
    AxisRigs.emplace_back(axle);
    engine::GameObject& axleObject = axle->gameObject();
    // The cut rod's own joint goes with the rod, often before its pieces first touch the axle,
    // so an axle without a motor counts as hinged even when no hinge is left on it.
    const bool hinged =
        axleObject.GetComponent<engine::HingeJoint2D>() || !axleObject.GetComponent<RodRotation>();
    engine::Joint2D* joint = nullptr;
    if (hinged) {
        joint = axleObject.AddComponent<engine::HingeJoint2D>();
    } else {
        joint = axleObject.AddComponent<engine::FixedJoint2D>();
    }
    joint->setConnectedBody(own);
}

void RodScript::Describe(nlohmann::json& fields) const {
    fields["axes"] = static_cast<int>(AxisRigs.size());
    fields["candidateAxes"] = static_cast<int>(CandidateAxisRigs.size());
    fields["CantCut"] = CantCut;
    fields["axisCheckEnable"] = axisCheckEnable;
}

}  // namespace game
