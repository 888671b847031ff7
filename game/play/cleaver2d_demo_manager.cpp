#include "game/play/cleaver2d_demo_manager.hpp"

#include <nlohmann/json.hpp>

namespace game {

void Cleaver2DDemoManager::Awake() {
    Instance = this;
}

void Cleaver2DDemoManager::PlusCount() {
    --possibleCount;
    curOpportunities = possibleCount;
    if (possibleCount <= 0) {
        isCutEnable = false;
    }
}

void Cleaver2DDemoManager::Describe(nlohmann::json& fields) const {
    fields["possibleCount"] = possibleCount;
    fields["curOpportunities"] = curOpportunities;
    fields["isCutEnable"] = isCutEnable;
}

}  // namespace game
