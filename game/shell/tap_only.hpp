#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// Lets the button on its object answer taps only. The cut gesture reads the pointer under every
// button, so a stroke that starts on one is a cut being aimed and must not end in a click: taking
// the stroke as a drag of its own is what stops the click.
class TapOnly : public engine::Behaviour {
public:
    bool HandlesDragEvents() const override { return true; }
};

}  // namespace game
