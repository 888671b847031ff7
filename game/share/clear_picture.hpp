#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"

namespace game {

// On the clear panel: once it has opened and no advertisement covers it, the screen is captured
// into the share picture and handed to the screenshot card, so a share of this clear carries this
// clear's picture.
class ClearPicture : public engine::Behaviour {
public:
    // The panel's opening animation takes 0.3 s.
    static constexpr float kOpenedSeconds = 0.4f;

protected:
    void Start() override;

private:
    engine::Routine CaptureWhenOpened();
};

}  // namespace game
