#pragma once

#include <memory>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/tween/ease_curve.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Image;
}

namespace game {

// The iris that opens over a stage as it starts. The opening is carried by the object's local z
// (0 closed, 1 open), which every frame becomes the hole's radius; until it is nearly open its
// full-screen image catches touches, so the stage's buttons wait.
class HoleView : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("HoleView");
    float duration = 1.0f;
    engine::EaseCurve customEasing{{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    engine::Tween tweener;

    // Closes the iris and opens it again.
    void Retry();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Open();
    engine::Routine ReleaseTouchesLater();
    void ReleaseTouches();
};

}  // namespace game
