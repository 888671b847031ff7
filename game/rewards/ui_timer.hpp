#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Image;
}

namespace game {

// An alert with a countdown ring: the ring drains over a few seconds and the alert closes.
class UITimer : public engine::Behaviour {
public:
    static constexpr float kCountDownSeconds = 9.0f;

    // A radial fill: 1 full, 0 empty.
    engine::Ref<engine::Image> countImage;

    // Shows the alert with a full ring; a drain still running from before is stopped first.
    void Popup();
    void CountDownStart();
    void CloseAlert();
    bool Showing() const { return gameObject().activeSelf(); }

private:
    void StopDrain();
    void Fill(float amount);

    engine::Tween drain_;
};

// Shows its object only in the scene it names.
class HintVisible : public engine::Behaviour {
public:
    std::string levelname;

protected:
    void Start() override;
};

}  // namespace game
