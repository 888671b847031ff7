/*
 * Drives the router with handlers that write their names into a list, then compares the list with
 * what the scene should have caused. Most of the tests call Route directly; the last one sends a
 * real Escape press through the input queue and the music player, to show that the key reaches the
 * router once per press.
 */
#include "game/shell/back_key_routing.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "game/shell/main_sound_script.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

class BackKey : public engine::RuntimeTest {
protected:
    void SetUp() override {
        // The handlers capture this, so they write into the members of the test that is running.
        BackKeyRouting::handlers = {
            .home = [this] { calls.push_back("home"); },
            .userStage = [this] { calls.push_back("userStage"); },
            .editor = [this] { calls.push_back("editor"); },
            .clearedEditor = [this] { calls.push_back("clearedEditor"); },
            .closeStagePanel = [this] { return !panelOpen; },
            .fadeTo =
                [this](const std::string& scene, float seconds) {
                    // std::to_string prints six decimals, so a fade of 0.5 s is recorded as
                    // "0.500000".
                    calls.push_back("fade " + scene + " " + std::to_string(seconds));
                },
        };
    }

    std::vector<std::string> calls;
    // closeStagePanel returns the opposite of this: an open panel gives false and keeps the player
    // in the stage.
    bool panelOpen = false;
};

TEST_F(BackKey, EachSceneReachesItsOwnHandler) {
    struct Case {
        const char* scene;
        const char* call;
    };
    const Case cases[] = {
        {"Home", "home"},
        {"UserStage", "userStage"},
        {"Editor", "editor"},
        {"Cleared_Editor", "clearedEditor"},
        {"1", "fade Home 0.500000"},
        {"120", "fade Home 0.500000"},
        {"Start", "fade Home 0.500000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Each case must start from an empty list, as the comparison is with the whole list and
        // would also catch a second call.
        calls.clear();
        BackKeyRouting::Route(c.scene);
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
    }
}

TEST_F(BackKey, InAStageTheFirstPressOnlyClosesTheOpenMenu) {
    panelOpen = true;
    BackKeyRouting::Route("7");
    EXPECT_TRUE(calls.empty());
    // The fake handler does not close anything itself, so the test does it between the two
    // presses.
    panelOpen = false;
    BackKeyRouting::Route("7");
    EXPECT_EQ(calls, std::vector<std::string>{"fade Home 0.500000"});
}

TEST_F(BackKey, MissingManagersMakeTheKeyDoNothingExceptLeavingAStage) {
    std::string faded;
    // Removes all the fixture's handlers, closeStagePanel among them; only fadeTo is put back, so
    // that leaving a stage can be seen.
    BackKeyRouting::handlers = {};
    BackKeyRouting::handlers->fadeTo = [&faded](const std::string& scene, float) { faded = scene; };
    for (const char* scene : {"Home", "UserStage", "Editor", "Cleared_Editor"}) BackKeyRouting::Route(scene);
    EXPECT_EQ(faded, "");
    // No hint manager: nothing to close, so the stage is left.
    BackKeyRouting::Route("3");
    EXPECT_EQ(faded, "Home");
}

TEST_F(BackKey, TheMusicPlayerPollsTheKeyOncePerFrame) {
    ASSERT_TRUE(engine::AudioSystem::Open());
    runtime.RegisterScene("Editor", [](engine::Scene&) {
        engine::GameObject* root = engine::GameObject::Create("BGM");
        root->AddComponent<engine::AudioSource>();
        root->AddComponent<MainSoundScript>();
    });
    runtime.LoadScene("Editor");
    runtime.Frame(engine::kTestFrame);
    // A frame without a press must not reach any handler.
    EXPECT_TRUE(calls.empty());
    engine::InputEvent press;
    press.type = engine::InputEvent::Type::KeyDown;
    press.key = engine::KeyCode::Escape;
    engine::Input::Queue(press);
    runtime.Frame(engine::kTestFrame);
    // The second frame brings no new press, so a key still reported then would add another
    // "editor" to the list.
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(calls, std::vector<std::string>{"editor"});
}

}  // namespace
}  // namespace game
