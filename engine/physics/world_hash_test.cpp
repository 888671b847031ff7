#include "engine/physics/world_hash.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {
namespace {

constexpr float kStep = 0.02f;

// A tower of boxes that topples onto a floor: enough contacts that any difference in a run
// shows in every body before long.
uint64_t ToppleTower(float lean, int steps, float gravityY = -9.81f) {
    Runtime runtime;
    Physics2D::SetGravity({0.0f, gravityY});
    GameObject::Create("Floor")->AddComponent<BoxCollider2D>()->setSize({40.0f, 1.0f});
    for (int i = 0; i < 8; ++i) {
        GameObject* box = GameObject::Create("Box");
        box->transform().setPosition({lean * static_cast<float>(i), 1.0f + 1.05f * static_cast<float>(i)});
        box->AddComponent<Rigidbody2D>();
        box->AddComponent<BoxCollider2D>();
    }
    for (int i = 0; i < steps; ++i) runtime.Frame(kStep);
    return WorldHash();
}

TEST(WorldHash, TheSameRunGivesTheSameHashAndAnyChangeAnother) {
    const uint64_t first = ToppleTower(0.2f, 120);
    EXPECT_EQ(ToppleTower(0.2f, 120), first);
    EXPECT_NE(ToppleTower(0.2001f, 120), first) << "a nudge of a tenth of a millimetre";
    EXPECT_NE(ToppleTower(0.2f, 121), first) << "one step more";
    EXPECT_NE(ToppleTower(0.2f, 120, -9.8f), first) << "another gravity";
}

TEST(WorldHash, ReadsAsSixteenHexDigits) {
    EXPECT_EQ(WorldHashText(0x0123456789abcdefull), "0123456789abcdef");
    EXPECT_EQ(WorldHashText(0xfull), "000000000000000f");
}

// Each runtime keeps its own gravity, bodies and clock: two worlds stepping on two threads at
// once end exactly as they do one after the other.
TEST(WorldHash, TwoRuntimesOnTwoThreadsMatchTheirRunsOneAfterTheOther) {
    const uint64_t upright = ToppleTower(0.2f, 150);
    const uint64_t onTheMoon = ToppleTower(0.35f, 150, -1.62f);
    for (int round = 0; round < 4; ++round) {
        uint64_t a = 0;
        uint64_t b = 0;
        std::thread first([&] { a = ToppleTower(0.2f, 150); });
        std::thread second([&] { b = ToppleTower(0.35f, 150, -1.62f); });
        first.join();
        second.join();
        EXPECT_EQ(a, upright);
        EXPECT_EQ(b, onTheMoon);
    }
}

}  // namespace
}  // namespace engine
