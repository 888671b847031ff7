/*
 * Reports to the stage's manager, if there is one, when an object named exactly "Ball_A" or
 * "Ball_B" enters the trigger.
 */
#include "game/play/under_edge.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"

namespace game {

void UnderEdge::OnTriggerEnter2D(engine::Collider2D& other) {
    const std::string& name = other.gameObject().name();
    if (name != "Ball_A" && name != "Ball_B") return;
    if (Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get()) manager->PawnRestButton();
}

}  // namespace game
