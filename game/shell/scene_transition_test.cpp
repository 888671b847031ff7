/*
 * Drives scene changes frame by frame and checks what the wipe shows, which scenes get loaded and
 * which requests are turned down. The fixture records each scene load in one list, which most
 * checks compare as a whole, so a missing, doubled or misplaced load fails them. Tests that share
 * the same steps run once for each way of asking the manager for a move.
 */
#include "game/shell/scene_transition.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "game/shell/scene_changer.hpp"
#include "game/shell/scene_transition_manager.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::LogCapture;
using Phase = SceneTransition::Phase;

// Scenes "A", "B" and "Home", each with its own transition manager and scene changer.
class SceneTransitionTest : public engine::RuntimeTest {
protected:
    // Every test starts in scene A with an empty list. The listener hears the load of A too, so
    // the list is cleared after the first frame.
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        for (const char* name : {"A", "B", "Home"}) {
            runtime.RegisterScene(name, [](engine::Scene&) {
                GameObject* root = GameObject::Create("SceneTransitionManager");
                root->AddComponent<SceneTransitionManager>();
                root->AddComponent<SceneChanger>();
            });
        }
        runtime.AddSceneLoadedListener([this](engine::Scene& scene) { loaded.push_back(scene.name()); });
        runtime.LoadScene("A");
        runtime.Frame(engine::kTestFrame);
        loaded.clear();
    }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }
    // Looked up on every call, since a load replaces the scene that held the earlier manager.
    static SceneTransitionManager& manager() { return *SceneTransitionManager::Instance(); }

    // Runs frames until the wipe is idle. The limit keeps a stuck wipe from hanging the run; it
    // then returns with the transition still going, and the checks that follow show it.
    int RunOut(int limit = 200) {
        int frames = 0;
        while (SceneTransition::Get().isTransitioning() && frames < limit) {
            runtime.Frame(engine::kTestFrame);
            ++frames;
        }
        return frames;
    }

    std::vector<std::string> loaded;
};

// One way of asking for a move and the scene it should end in, starting from A.
struct TransitionCase {
    const char* name;
    std::function<bool(SceneTransitionManager&)> request;
    const char* scene;
};

const TransitionCase kTransitionCases[] = {
    {"SceneLoad", [](SceneTransitionManager& m) { return m.SceneLoad("B"); }, "B"},
    {"SceneReload", [](SceneTransitionManager& m) { return m.SceneReload(); }, "A"},
    {"SceneLoadInUpsideDown", [](SceneTransitionManager& m) { return m.SceneLoadInUpsideDown(); }, "Home"},
};

class SceneTransitionRequests : public SceneTransitionTest,
                                public ::testing::WithParamInterface<TransitionCase> {};

// Follows one wipe from request to idle. A reload of A has to show up as a load as well, which is
// why the list is checked and not just the active scene.
TEST_P(SceneTransitionRequests, CoversLoadsTheSceneOnceAndUncovers) {
    ASSERT_TRUE(GetParam().request(manager()));
    SceneTransition& transition = SceneTransition::Get();
    EXPECT_FALSE(transition.useNextTransition) << "the request used the flag up";

    float last = transition.coverage();
    // The load ends this loop, so the phase is checked before each frame that could bring it. A
    // wipe that went idle without loading would fail here instead of looping on.
    while (loaded.empty()) {
        ASSERT_EQ(transition.phase(), Phase::Covering);
        runtime.Frame(engine::kTestFrame);
        if (loaded.empty()) {
            EXPECT_GE(transition.coverage(), last);
            last = transition.coverage();
        }
    }
    // An exact comparison holds because Play assigns 1 itself before it loads, rather than
    // reaching it by division.
    EXPECT_EQ(transition.coverage(), 1.0f) << "the load happens under a covered screen";
    EXPECT_EQ(Active(), GetParam().scene);

    // Play waits one frame after the load, still fully covered, before it turns to Uncovering.
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(transition.phase(), Phase::Uncovering);
    RunOut();
    EXPECT_EQ(transition.phase(), Phase::Idle);
    EXPECT_EQ(transition.coverage(), 0.0f);
    EXPECT_EQ(loaded, std::vector<std::string>{GetParam().scene});
}

// The parameter is the later request here; the first is the move to B in each case. A refusal is
// needed both before and after the load, since the transition is busy in both halves.
TEST_P(SceneTransitionRequests, LaterRequestsDuringTheTransitionAreRefused) {
    ASSERT_TRUE(manager().SceneLoad("B"));
    runtime.Frame(engine::kTestFrame);
    EXPECT_FALSE(GetParam().request(manager()));
    // And again from the new scene's manager while the screen uncovers.
    while (loaded.empty()) runtime.Frame(engine::kTestFrame);
    runtime.Frame(engine::kTestFrame);
    ASSERT_TRUE(SceneTransition::Get().isTransitioning());
    EXPECT_FALSE(GetParam().request(manager()));
    RunOut();
    // A single B shows that neither refused request was kept and carried out later.
    EXPECT_EQ(loaded, std::vector<std::string>{"B"});
}

INSTANTIATE_TEST_SUITE_P(SceneTransition, SceneTransitionRequests, ::testing::ValuesIn(kTransitionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Goes to B and back to A. The same address after both loads shows that Get found the existing
// object instead of making another.
TEST_F(SceneTransitionTest, SceneLoadLogsAndOneWipeSurvivesTheLoads) {
    LogCapture log;
    manager().SceneLoad("B");
    SceneTransition* first = &SceneTransition::Get();
    RunOut();
    manager().SceneLoad("A");
    RunOut();
    EXPECT_EQ(log.Count("SceneLoad"), 2);
    EXPECT_EQ(&SceneTransition::Get(), first);
    EXPECT_EQ(loaded, (std::vector<std::string>{"B", "A"}));
}

// The manager asks for a wipe, but Request checks the name first and leaves the refusal to the
// engine, so the phase never leaves Idle.
TEST_F(SceneTransitionTest, UnknownSceneIsRefusedWithoutAWipe) {
    EXPECT_FALSE(manager().SceneLoad("Nowhere"));
    EXPECT_FALSE(SceneTransition::Get().isTransitioning());
    runtime.Frame(engine::kTestFrame);
    EXPECT_TRUE(loaded.empty());
}

// Calls Request directly, leaving the flag at its default of false, which the manager would have
// set.
TEST_F(SceneTransitionTest, WithoutTheFlagThePackageLoadsAtOnce) {
    ASSERT_TRUE(SceneTransition::Get().Request("B", 0.0f));
    EXPECT_FALSE(SceneTransition::Get().isTransitioning());
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(loaded, std::vector<std::string>{"B"});
}

// Stops game time during the delay. The wait counts real seconds and the wipe adds up unscaled
// time, so both go on at a time scale of 0.
TEST_F(SceneTransitionTest, DelayHoldsTheWipeBackInRealTime) {
    SceneTransition& transition = SceneTransition::Get();
    transition.useNextTransition = true;
    ASSERT_TRUE(transition.Request("B", 0.1f));
    engine::Time::SetTimeScale(0.0f);
    // Three frames fall short of the 0.1 seconds, and the five after them go past it but not yet
    // to the load.
    Frames(3);
    EXPECT_EQ(transition.phase(), Phase::Waiting);
    Frames(5);
    EXPECT_EQ(transition.phase(), Phase::Covering) << "a paused game does not hold the wipe";
    RunOut();
    EXPECT_EQ(loaded, std::vector<std::string>{"B"});
}

TEST_F(SceneTransitionTest, SceneChangerLoadsAtOnceOrThroughTheWipe) {
    auto* changer = engine::FindObjectOfType<SceneChanger>();
    changer->LoadSceneWithTransition("B");
    EXPECT_TRUE(SceneTransition::Get().isTransitioning());
    RunOut();
    EXPECT_EQ(loaded, std::vector<std::string>{"B"});

    // The changer is looked up again because the first one belonged to scene A.
    engine::FindObjectOfType<SceneChanger>()->LoadScene("Home");
    EXPECT_FALSE(SceneTransition::Get().isTransitioning());
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(loaded, (std::vector<std::string>{"B", "Home"}));
}

}  // namespace
}  // namespace game
