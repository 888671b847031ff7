#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"

namespace game {

// The home screen's switch between the normal and the upside-down pass. It shows only where the
// store allows it; the pass it shows is remembered in "upsideDown".
class UpsideDown : public engine::Behaviour {
public:
    // The backgrounds of the normal and of the upside-down pass.
    engine::Ref<engine::GameObject> bg1;
    engine::Ref<engine::GameObject> bg2;

    // Switches pass and opens the home screen again in it.
    void Change();
    void Down();
    void Up();

protected:
    void Start() override;
};

}  // namespace game
