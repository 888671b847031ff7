#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"
#include "engine/math/color.hpp"

namespace game {

// A wipe between scenes: a panel slides in from the left until it covers the screen, the scene
// is loaded under it, and it slides on out to the right in the new scene. Its one copy lives
// across scene loads and is made on first use.
class SceneTransition : public engine::Behaviour {
public:
    enum class Phase { Idle, Waiting, Covering, Uncovering };

    static SceneTransition& Get();

    // Whether the next request plays the wipe; each request uses it up. Without it a request
    // loads at once.
    bool useNextTransition = false;
    // Real seconds for each half, so a slowed scene does not drag the wipe out.
    float halfDuration = 0.25f;
    engine::Color color = engine::Color::FromBytes(0x3B, 0x2A, 0x1E);

    // False, with nothing done, for an unknown scene or while a transition runs: one request
    // never loads twice and a second one is ignored.
    bool Request(const std::string& scene, float delaySeconds);

    Phase phase() const { return phase_; }
    bool isTransitioning() const { return phase_ != Phase::Idle; }
    // How much of the screen the panel covers, 0..1.
    float coverage() const { return coverage_; }

    void OnDrawOverlay(engine::RenderContext& context) override;
    bool DrawsOverlay() const override { return true; }
    // Over everything, the white fade included.
    int OverlayOrder() const override { return 4100; }

private:
    engine::Routine Play(std::string scene, float delaySeconds);

    Phase phase_ = Phase::Idle;
    float coverage_ = 0.0f;
};

}  // namespace game
