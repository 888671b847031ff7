/*
 * Follows whole fades frame by frame, from the request through the load to the clear screen. The
 * fixture builds two scenes that each create the manager's prefab, starts in "A" and records every
 * later load in a list. The parameterised tests repeat the same checks for each way of asking for
 * "B"; the others cover the volume, later copies, a zero interval and the drawn pixels.
 */
#include "game/shell/fade_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/render/memory_render_target.hpp"
#include "engine/render/screen.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::LogCapture;

// Scenes "A" and "B", each making the shared fade from its prefab as a stage scene does.
class FadeTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::AudioListener::volume = 1.0f;
        RegisterFadeManager();
        // The order gives the positions, "A" being 0 and "B" being 1, which the loads by number
        // rely on.
        runtime.SetBuildList({"A", "B"});
        for (const char* name : {"A", "B"}) {
            runtime.RegisterScene(name, [this](engine::Scene&) {
                arrived = engine::Resources::Instantiate("Prefabs/FadeManager");
            });
        }
        runtime.AddSceneLoadedListener([this](engine::Scene& scene) { loaded.push_back(scene.name()); });
        runtime.LoadScene("A");
        // The manager makes its texture at the end of a frame, so one must pass before a test can
        // draw.
        runtime.Frame(engine::kTestFrame);
        // Drops the load of "A" made just above, so the list holds only what the test itself
        // causes.
        loaded.clear();
    }
    void TearDown() override {
        // The volume is static and would otherwise carry over into the next test.
        engine::AudioListener::volume = 1.0f;
        engine::Log::SetStderrEnabled(true);
    }

    static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }

    FadeManager& fade() { return *FadeManager::Instance(); }

    // Frames until the fade is over, at most `limit`.
    int RunOut(int limit = 200) {
        int frames = 0;
        // The limit keeps a fade that never ends from hanging the test.
        while (fade().isFading && frames < limit) {
            runtime.Frame(engine::kTestFrame);
            ++frames;
        }
        return frames;
    }

    // The object made by the latest scene build: the surviving manager's after the first load, a
    // copy's after later ones.
    engine::Ref<GameObject> arrived;
    std::vector<std::string> loaded;
};

struct FadeCase {
    const char* name;
    std::function<void(FadeManager&)> request;
};

class FadeRequests : public FadeTest, public ::testing::WithParamInterface<FadeCase> {};

// The default interval is 0.5 s as well, so all four cases must take the same number of frames.
const FadeCase kFadeCases[] = {
    {"ByName", [](FadeManager& f) { f.LoadLevel("B"); }},
    {"ByPosition", [](FadeManager& f) { f.LoadLevel(1); }},
    {"ByNameWithInterval", [](FadeManager& f) { f.LoadLevel("B", 0.5f); }},
    {"ByPositionWithInterval", [](FadeManager& f) { f.LoadLevel(1, 0.5f); }},
};

TEST_P(FadeRequests, RisesToWhiteThenLoadsOnceThenClears) {
    GetParam().request(fade());
    // No frame has run yet, so this also shows that StartCoroutine carries Fade to its first wait
    // at once.
    ASSERT_TRUE(fade().isFading);

    int risingFrames = 0;
    float last = fade().fadeAlpha;
    while (Active() == "A" && risingFrames < 100) {
        runtime.Frame(engine::kTestFrame);
        ++risingFrames;
        // Once "B" is active the alpha may already be falling, so it is compared only while "A" is
        // still there.
        if (Active() == "A") {
            EXPECT_GE(fade().fadeAlpha, last);
            last = fade().fadeAlpha;
        }
    }
    // Half a second is about 30 test frames; the slack of 2 allows for rounding in the summed time
    // and for the frame of the load.
    EXPECT_NEAR(risingFrames, 30, 2);
    EXPECT_GT(last, 0.9f) << "the screen is white when the scene changes";
    EXPECT_EQ(loaded, std::vector<std::string>{"B"});

    int fallingFrames = 0;
    last = 1.0f;
    while (fade().isFading && fallingFrames < 100) {
        EXPECT_LE(fade().fadeAlpha, last);
        last = fade().fadeAlpha;
        runtime.Frame(engine::kTestFrame);
        ++fallingFrames;
    }
    EXPECT_NEAR(fallingFrames, 30, 2);
    // Each frame takes off about 1/30, so the last value seen before the end lies well under 0.1.
    EXPECT_LT(last, 0.1f);
    EXPECT_FALSE(fade().isFading);
    EXPECT_EQ(loaded, std::vector<std::string>{"B"});
}

TEST_P(FadeRequests, SecondRequestDuringTheFadeIsDropped) {
    LogCapture log;
    GetParam().request(fade());
    runtime.Frame(engine::kTestFrame);
    // One request by name and one by number, as both must pass through the same check in
    // StartFade.
    fade().LoadLevel("A");
    fade().LoadLevel(0, 0.1f);
    EXPECT_EQ(log.Count("今Fadingだからダメ"), 2);
    // Still dropped once the new scene is in and the fade is clearing.
    while (Active() != "B") runtime.Frame(engine::kTestFrame);
    runtime.Frame(engine::kTestFrame);
    ASSERT_TRUE(fade().isFading);
    fade().LoadLevel("A");
    EXPECT_EQ(log.Count("今Fadingだからダメ"), 3);
    RunOut();
    // A dropped request is not kept for later: after the fade has run out, "B" is still the only
    // load.
    EXPECT_EQ(loaded, std::vector<std::string>{"B"});

    fade().LoadLevel("A");
    RunOut();
    EXPECT_EQ(loaded, (std::vector<std::string>{"B", "A"})) << "a fade after the last one ends is taken";
}

INSTANTIATE_TEST_SUITE_P(Fade, FadeRequests, ::testing::ValuesIn(kFadeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FadeTest, ByNameRestoresTheVolumeEvenWhenDropped) {
    // A fade by number is running from here on, so the request by name below is dropped and only
    // its effect on the volume remains.
    fade().LoadLevel(1);
    engine::AudioListener::volume = 0.0f;
    fade().LoadLevel("A");
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
    engine::AudioListener::volume = 0.0f;
    fade().LoadLevel(0);
    EXPECT_EQ(engine::AudioListener::volume, 0.0f) << "only the fade by name touches the volume";
}

TEST_F(FadeTest, LaterCopyLosesItsComponentAndKeepsItsObject) {
    FadeManager* first = &fade();
    // Loads directly, without a fade; building "B" creates a second manager beside the surviving
    // one.
    runtime.LoadScene("B");
    runtime.Frame(engine::kTestFrame);
    // Fails if the copy had destroyed its whole object instead of only its component.
    ASSERT_TRUE(arrived);
    EXPECT_EQ(arrived->GetComponent<FadeManager>(), nullptr);
    EXPECT_EQ(FadeManager::Instance(), first) << "the first one survived the load";

    // The survivor must still be able to fade after a load it did not start.
    first->LoadLevel("A");
    RunOut();
    EXPECT_EQ(loaded, (std::vector<std::string>{"B", "A"}));
}

TEST_F(FadeTest, ZeroIntervalStillLoadsAndEnds) {
    fade().LoadLevel("B", 0.0f);
    RunOut(10);
    EXPECT_FALSE(fade().isFading);
    EXPECT_EQ(loaded, std::vector<std::string>{"B"});
    // Both loops make one pass at t = 0, where Progress returns 1: alpha is 1 before the load and
    // 1 - 1 = 0 after it.
    EXPECT_EQ(fade().fadeAlpha, 0.0f);
}

// The overlay is the white texture over the whole screen at the fade's opacity, and nothing
// when no fade runs.
TEST_F(FadeTest, DrawsWhiteOverTheScreenOnlyWhileFading) {
    engine::MemoryRenderTarget target(8, 8);
    ASSERT_TRUE(target.ok());
    // OnDrawOverlay takes its size from Screen, so the screen must match the 8 × 8 target.
    engine::Screen::SetSize(8, 8);
    ASSERT_NE(fade().blackTexture, nullptr);

    // With no fade running nothing is drawn and the pixel stays black.
    fade().OnDrawOverlay(target.context());
    EXPECT_EQ(target.At(4, 4).r, 0);

    fade().LoadLevel("B");
    while (fade().fadeAlpha < 0.5f) runtime.Frame(engine::kTestFrame);
    // Read right after the loop, so the drawing and the expected colour use the same value, about
    // halfway up.
    const float alpha = fade().fadeAlpha;
    fade().OnDrawOverlay(target.context());
    // The four corner pixels show that the quad reaches every edge.
    for (auto [x, y] : {std::pair{0, 0}, {7, 7}, {0, 7}, {7, 0}}) {
        const engine::Color32 c = target.At(x, y);
        // White at this opacity over black gives 255 × alpha, about 128 at 0.5; the margin of 3
        // covers rounding and blending.
        EXPECT_NEAR(c.r, 255 * alpha, 3);
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.g, c.b);
    }
    engine::Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace game
