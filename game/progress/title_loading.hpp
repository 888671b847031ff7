#pragma once

#include <memory>

#include "engine/core/behaviour.hpp"
#include "engine/core/scene_manager.hpp"

namespace game {

// Loads the home screen in the background as soon as it starts, and lets it appear as soon as
// it is loaded.
class TitleLoading : public engine::Behaviour {
public:
    std::shared_ptr<engine::AsyncOperation> loadRequest;

protected:
    void Start() override;
};

}  // namespace game
