#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// On a text: the stages cleared over both passes out of all there are, such as "57/240".
class ClearedCount : public engine::Behaviour {
protected:
    void Start() override;
};

}  // namespace game
