#pragma once

#include <string>

#include "engine/core/behaviour.hpp"

namespace game {

// Asks the platform for one permission when the scene starts, and notices when the player
// grants it later in the system settings and comes back.
class RuntimePermission : public engine::Behaviour {
public:
    // The platform's name of the permission.
    std::string permission;
    // Asked for and not yet seen granted.
    bool permissionRequested = false;

    void OnApplicationPause(bool paused) override;

protected:
    void Start() override;
};

}  // namespace game
