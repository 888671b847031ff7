#pragma once

#include <string>

#include "engine/core/behaviour.hpp"

namespace game {

// For buttons that open a named scene, with a click.
class SceneChanger : public engine::Behaviour {
public:
    void LoadScene(const std::string& n);
    void LoadSceneWithTransition(const std::string& n);
};

}  // namespace game
