/*
 * Checks that the component pushes its layer and order to the renderers on its own object, both
 * when it is added and after each setter call, and that child objects are left alone. It also
 * covers a layer name that was never configured.
 */
#include "game/shell/sorting_layer2.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/sorting_layer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

class SortingLayer2Test : public engine::RuntimeTest {
protected:
    // The names used below must be configured first, or the renderers would report them as unknown
    // and stay on Default.
    void SetUp() override { engine::SortingLayer::Configure({"Default", "Back", "Forward"}); }
};

TEST_F(SortingLayer2Test, EveryRendererOnTheObjectFollowsTheLayerAndOrder) {
    engine::GameObject* object = engine::GameObject::Create("Sign");
    auto* first = object->AddComponent<engine::SpriteRenderer>();
    auto* second = object->AddComponent<engine::SpriteRenderer>();
    auto* child =
        engine::GameObject::Create("Child", &object->transform())->AddComponent<engine::SpriteRenderer>();
    // Adding the component wakes it, so its defaults, Forward and 0, reach both renderers without
    // a setter call.
    auto* order = object->AddComponent<SortingLayer2>();
    for (engine::SpriteRenderer* r : {first, second}) {
        EXPECT_EQ(r->sortingLayerName(), "Forward");
        EXPECT_EQ(r->sortingOrder(), 0);
    }
    order->LayerName("Back");
    order->OrderInLayer(7);
    for (engine::SpriteRenderer* r : {first, second}) {
        EXPECT_EQ(r->sortingLayerName(), "Back");
        EXPECT_EQ(r->sortingOrder(), 7);
    }
    EXPECT_EQ(child->sortingLayerName(), "Default") << "only its own object";

    engine::LogCapture log;
    order->LayerName("Nowhere");
    EXPECT_EQ(first->sortingLayerName(), "Default");
    // One report comes from each of the two renderers on the object.
    EXPECT_EQ(log.Count("Unknown sorting layer: Nowhere"), 2);
}

}  // namespace
}  // namespace game
