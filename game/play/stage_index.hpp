#pragma once

#include <string>
#include <string_view>

#include "engine/core/behaviour.hpp"

namespace game {

// The stage-number label of a stage scene: the scene's name, or in "Cleared_Editor" (which
// only shows a stage) the name of the stage played last. Put beside a Text.
class StageIndex : public engine::Behaviour {
public:
    // How a scene name reads on the label: every "_" as "-".
    static std::string Label(std::string_view sceneName);

protected:
    void Start() override;
};

}  // namespace game
