#pragma once

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/screen.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"
#include "tests/support/online_rig.hpp"

namespace game {

// The game's scenes on the real server in the test process, with the game signed up and the
// editor's first-time panel already seen, quiet on standard error.
class EditorOnlineTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        SignUpGame();
        engine::Log::SetStderrEnabled(false);
        engine::Screen::SetSize(540, 960);
        engine::PlayerPrefs::SetInt("EditorTutorial", 1);
        engine::Resources::SetContentRoot(ContentFolder());
        RegisterContent(runtime);
    }
    void TearDown() override {
        engine::Log::SetStderrEnabled(true);
        OnlineTest::TearDown();
    }

    // Frames until the named scene is the active one, then two more for it to start.
    void FramesUntilScene(const std::string& name) {
        for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene().name() != name; ++i) Frames(1);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), name);
        Frames(2);
    }
};

}  // namespace game
