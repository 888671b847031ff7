/*
 * Checks that layer ids follow the configured order, that unknown names and ids give -1 and an
 * empty string, and that adding a name twice yields one layer.
 */
#include "engine/render/sorting_layer.hpp"

#include <gtest/gtest.h>

#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

class SortingLayerTest : public engine::RuntimeTest {
protected:
    // The list outlives a single call, so it is put back to one layer after each test.
    void TearDown() override { SortingLayer::Configure({"Default"}); }
};

TEST_F(SortingLayerTest, ConfiguredLayersKeepTheirOrderWithDefaultFirst) {
    SortingLayer::Configure({"Background", "Pieces", "Front"});
    EXPECT_EQ(SortingLayer::layers(), (std::vector<std::string>{"Default", "Background", "Pieces", "Front"}));
    EXPECT_EQ(SortingLayer::NameToID("Default"), 0);
    EXPECT_LT(SortingLayer::NameToID("Background"), SortingLayer::NameToID("Front"));
    EXPECT_EQ(SortingLayer::NameToID("Nope"), -1);
    EXPECT_EQ(SortingLayer::IDToName(99), "");
}

TEST_F(SortingLayerTest, AddingFindsExistingLayersAndAppendsNewOnes) {
    int ui = SortingLayer::Add("UI");
    EXPECT_EQ(SortingLayer::Add("UI"), ui);
    // A name already present must return its old index, here 0 for the first entry.
    EXPECT_EQ(SortingLayer::Add("Default"), 0);
    EXPECT_GT(SortingLayer::Add("Top"), ui);
    EXPECT_EQ(SortingLayer::IDToName(ui), "UI");
}

}  // namespace
}  // namespace engine
