#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"

namespace game {

// Shows the editor's first-time panel once.
class EditorTutorial : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> tutorialPanel;

protected:
    void Start() override;
};

}  // namespace game
