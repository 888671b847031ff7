/*
 * Drops a round body onto a respawn zone under real physics and checks from its height that it
 * touched the zone and was moved up.
 */
#include "game/play/kill_respawn.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;

using KillRespawnZone = engine::RuntimeTest;

TEST_F(KillRespawnZone, SendsWhatTouchesItBack) {
    GameObject* zone = GameObject::Create("Respawn");
    zone->transform().setPosition({0, -10, 0});
    // Two units high and centred at y = -10, so the top lies at -9; the piece, of radius 0.5,
    // touches it with its centre near -8.5.
    zone->AddComponent<engine::BoxCollider2D>()->setSize({50, 2});
    zone->AddComponent<Kill_Respawn>()->respawnPosition = {3, 12, 0};
    GameObject* piece = GameObject::Create("Piece");
    piece->transform().setPosition({0, -5, 0});
    piece->AddComponent<engine::Rigidbody2D>();
    piece->AddComponent<engine::CircleCollider2D>()->setRadius(0.5f);

    float lowest = 0;
    for (int i = 0; i < 90; ++i) {
        runtime.Frame(engine::kTestFrame);
        // Sampled after each frame, because the final position alone would not show how deep the
        // piece went.
        lowest = std::min(lowest, piece->transform().position().y);
    }

    EXPECT_GT(lowest, -9.0f) << "it never came to rest on the zone";
    // The piece began at y = -5, so a height above 0 comes from the respawn at 12, even after
    // falling again for a while.
    EXPECT_GT(piece->transform().position().y, 0.0f);
}

}  // namespace
}  // namespace game
