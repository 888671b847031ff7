/*
 * Cuts a pinned plank in the middle and checks that its halves ignore each other at first, swing
 * down from their pins and afterwards can collide again.
 */
#include "game/slicing/fresh_cut.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/editor/stage_file.hpp"
#include "game/scenes/stage_scene.hpp"
#include "game/slicing/cleaver2d.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

// A long plank pinned near both ends, nothing else.
constexpr const char* kPinnedPlank = R"({
  "format": 1, "possibleCut": 3, "fadeFragments": false, "isFirstScene": false,
  "objects": [[0, -4.5, 6.5, 0, 6, 0, 1, 1, 1, 1], [0, 4.5, 6.5, 0, 7, 0, 1, 1, 1, 1],
              [11, 0, 6.5, 0, 5, 0, 1, 1, 1, 1]],
  "hint": [], "solution": []
})";

// Folds a rotation of either sign and any number of turns into 0 to 180 degrees: -350 becomes 350,
// then 360 - 350 = 10.
float Tilt(const engine::GameObject& piece) {
    float r = std::fmod(std::fabs(piece.transform().rotation()), 360.0f);
    return std::min(r, 360.0f - r);
}

using FreshCut = engine::RuntimeTest;

TEST_F(FreshCut, BothHalvesOfAStraightCutSwingFreeOfEachOther) {
    engine::Log::SetStderrEnabled(false);
    const StageFile file = ParseStageFile(kPinnedPlank, "pinned");
    runtime.RegisterScene("pinned", [&file](engine::Scene&) { BuildStageScene(file); });
    ASSERT_TRUE(runtime.LoadScene("pinned"));
    for (int i = 0; i < 10; ++i) runtime.Frame(1 / 60.f);

    std::vector<Cleaver2DSliceInfo> cut;
    // The cut runs straight down at x = 0, midway between the pins at -4.5 and 4.5, so each half
    // keeps one pin to hang from.
    Cleaver2D::SliceAllSprites({0, 10, 0}, {0, 3, 0}, true, cut);
    ASSERT_EQ(cut.size(), 1u);
    ASSERT_EQ(cut[0].ChildObjects().size(), 2u);
    engine::GameObject* left = cut[0].ChildObjects()[0].get();
    engine::GameObject* right = cut[0].ChildObjects()[1].get();
    auto* leftCollider = left->GetComponent<engine::Collider2D>();
    EXPECT_TRUE(leftCollider->Ignores(*right->GetComponent<engine::Collider2D>()));

    // 90 frames of 1/60 s make 1.5 s, five times the 0.3 s of grace, so the ignoring has ended and
    // the halves have had time to swing.
    for (int i = 0; i < 90; ++i) runtime.Frame(1 / 60.f);
    // Halves locked at their inner corners would stay nearly level and fail this limit.
    EXPECT_GT(Tilt(*left), 45.0f) << "the left half hangs from its pivot";
    EXPECT_GT(Tilt(*right), 45.0f) << "the right half hangs from its pivot";
    EXPECT_FALSE(leftCollider->Ignores(*right->GetComponent<engine::Collider2D>()))
        << "after the moment of grace the pieces meet as usual";
    EXPECT_EQ(left->GetComponent<FreshCut>(), nullptr);
    engine::Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace game
