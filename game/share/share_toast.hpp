#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"

namespace game {

// A short note near the top of the screen that says where a share went; it fades away by itself
// and does not catch touches, so the game goes on under it.
class ShareToast : public engine::Behaviour {
public:
    static constexpr float kHoldSeconds = 3.0f;
    static constexpr float kFadeSeconds = 0.5f;

    static void Show(const std::string& message);

protected:
    void Start() override;

private:
    engine::Routine HoldThenFade();
};

}  // namespace game
