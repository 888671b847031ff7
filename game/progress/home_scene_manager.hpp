#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"

namespace game {

// The home screen's own start: the daily sign-in panel, which decides for itself whether to
// stay; the clear effect a stage carried over is removed; the editor's lock is brought up to
// date with the stages cleared.
class HomeSceneManager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> signObj;

    // The object a stage's clear leaves behind when it opens the next scene.
    static constexpr const char* kCarriedClearEffect = "Ball_Colorful";

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
