#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"

namespace game {

// On the lock over the editor's button: it stays until enough stages are cleared, and shows how
// far the player has come, such as "7/10".
class EditorLocker : public engine::Behaviour {
public:
    int requiredCount = 10;
    engine::Ref<engine::Text> requiredText;

    void CheckUnlocked(int clearedCount);
};

}  // namespace game
