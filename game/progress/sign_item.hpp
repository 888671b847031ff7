#pragma once

#include "engine/core/game_object.hpp"

namespace game {

// One day of the sign-in panel: locked (a day still to come), taken (a past day of the cycle) or
// neither (today, not yet collected).
class SignItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::GameObject> signedObj;

    void SetState(bool lockB, bool signB);
    void SetLock() { SetState(true, false); }
    void SetSigned() { SetState(false, true); }
    void SignIn() { SetState(false, false); }
};

}  // namespace game
