/*
 * Steps a runtime through frames of fixed length and checks the piece's alpha, its colour and
 * whether it still exists. The helpers build a still piece on a given material and turn seconds
 * into frames. The tests cover the timing, the separation from pieces that share the material, and
 * the clock that waits for stillness.
 */
#include "game/slicing/fade_and_destroy.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/slicing/sliced_sprite.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;

// The alpha differs from 1, so a colour nobody touched can be told from one the fade has set to
// full alpha.
constexpr Color kInitial{0.2f, 0.4f, 0.6f, 0.8f};

// A piece drawn with a material shared with its siblings, floating still.
SlicedSprite* MakePiece(const std::shared_ptr<engine::Material>& shared) {
    auto* piece = GameObject::Create("Piece")->AddComponent<SlicedSprite>();
    piece->MeshRenderer()->setSharedMaterial(shared);
    // Without gravity the velocity stays what a test sets, and a falling piece would soon be too
    // fast for the stillness test.
    piece->gameObject().GetComponent<engine::Rigidbody2D>()->setGravityScale(0.0f);
    return piece;
}

std::shared_ptr<engine::Material> MakeMaterial() {
    auto material = std::make_shared<engine::Material>("Wood");
    material->setColor(kInitial);
    return material;
}

void RunFor(engine::Runtime& runtime, float seconds) {
    // Rounds instead of truncating, because a quotient that lands just below a whole number would
    // lose a frame.
    const int frames = static_cast<int>(std::lround(seconds / engine::kTestFrame));
    for (int i = 0; i < frames; ++i) {
        runtime.Frame(engine::kTestFrame);
    }
}

using FadeAndDestroyTest = engine::RuntimeTest;

// Alpha 1 until the delay, then linear to 0 over the fade, gone once the fade is over; the
// colour channels keep the initial colour's.
TEST_F(FadeAndDestroyTest, FadesAfterTheDelayAndRemovesThePiece) {
    struct Case {
        const char* name;
        float delay;
        float fadeTime;
        float seconds;
        float alpha;  // negative: gone
    };
    // With a fade of one second the alpha left equals the seconds left, so two frames before the
    // end it is two frame lengths. The ends are probed a frame or two to either side, because
    // summed frame times can miss the exact second.
    const Case cases[] = {
        {"start values, early", 1, 1, 0.5f, 1.0f},
        {"start values, just before the fade", 1, 1, 59 * engine::kTestFrame, 1.0f},
        {"start values, half way", 1, 1, 1.5f, 0.5f},
        {"start values, nearly done", 1, 1, 1.9f, 0.1f},
        {"start values, just before the end", 1, 1, 2.0f - 2 * engine::kTestFrame, 2 * engine::kTestFrame},
        {"start values, after the end", 1, 1, 2.0f + engine::kTestFrame, -1},
        {"no delay", 0, 2, 1.0f, 0.5f},
        {"no fade keeps the initial alpha", 1, 0, 0.5f, kInitial.a},
        {"no fade, after the delay", 1, 0, 1.0f + engine::kTestFrame, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world of its own for each case, so every case starts at time zero.
        engine::Runtime runtime;
        SlicedSprite* piece = MakePiece(MakeMaterial());
        // This reference tests false once the object is destroyed, which a raw pointer cannot
        // show. The piece pointer may be used only after that check.
        Ref<GameObject> object = &piece->gameObject();
        auto* fade = piece->gameObject().AddComponent<FadeAndDestroy>();
        // Setting the fields after the component is added still works, because Update reads them
        // afresh each frame and no frame has run yet.
        fade->m_FadeDelay = c.delay;
        fade->m_FadeTime = c.fadeTime;
        RunFor(runtime, c.seconds);
        if (c.alpha < 0.0f) {
            EXPECT_FALSE(object);
            continue;
        }
        ASSERT_TRUE(object);
        const Color color = piece->MeshRenderer()->sharedMaterial()->color();
        EXPECT_NEAR(color.a, c.alpha, 1e-3f);
        // Alpha is set to zero on both sides, so this compares only the colour channels.
        EXPECT_EQ(color.WithAlpha(0), kInitial.WithAlpha(0));
    }
}

TEST_F(FadeAndDestroyTest, OnlyThePieceItWasAddedToFades) {
    const auto shared = MakeMaterial();
    SlicedSprite* fading = MakePiece(shared);
    SlicedSprite* sibling = MakePiece(shared);
    fading->gameObject().AddComponent<FadeAndDestroy>();
    RunFor(runtime, 1.5f);
    EXPECT_NEAR(fading->MeshRenderer()->sharedMaterial()->color().a, 0.5f, 1e-3f);
    EXPECT_EQ(sibling->MeshRenderer()->sharedMaterial()->color(), kInitial);
    // The shared material is checked directly too, since a fade that wrote to it would show here.
    EXPECT_EQ(shared->color(), kInitial);
}

TEST_F(FadeAndDestroyTest, WaitingForStillnessHoldsTheClockWhileThePieceMoves) {
    SlicedSprite* piece = MakePiece(MakeMaterial());
    Ref<GameObject> object = &piece->gameObject();
    auto* body = piece->gameObject().GetComponent<engine::Rigidbody2D>();
    // Above the default threshold of 0.2: the squares compare as 0.09 against 0.04, so Update
    // returns before counting.
    body->setVelocity({0.3f, 0.0f});
    auto* fade = piece->gameObject().AddComponent<FadeAndDestroy>();
    fade->m_WaitUntilStationary = true;
    RunFor(runtime, 3.0f);
    ASSERT_TRUE(object);
    // Not a single frame counted, so the colour was never touched.
    EXPECT_EQ(piece->MeshRenderer()->sharedMaterial()->color(), kInitial);

    // Just under the threshold counts as still.
    body->setVelocity({0.0f, 0.19f});
    // The clock starts from zero here, so 1.5 seconds means the one-second delay plus half the
    // fade.
    RunFor(runtime, 1.5f);
    ASSERT_TRUE(object);
    EXPECT_NEAR(piece->MeshRenderer()->sharedMaterial()->color().a, 0.5f, 1e-3f);
    // This brings the clock to two seconds, delay plus fade, and the extra frame absorbs rounding
    // in the sum.
    RunFor(runtime, 0.5f + engine::kTestFrame);
    EXPECT_FALSE(object);
}

}  // namespace
}  // namespace game
