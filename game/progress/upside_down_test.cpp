/*
 * Opens a small Home scene with a switch, two backgrounds and a transition manager, and checks the
 * switch against the prefs stored before each opening. homeBuilds counts how often Home was built,
 * which is how a reload is told from the scene already open.
 */
#include "game/progress/upside_down.hpp"

#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/shell/scene_transition_manager.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

class UpsideDownSwitch : public engine::RuntimeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
        runtime.RegisterScene("Home", [this](engine::Scene&) {
            ++homeBuilds;
            auto* flip = GameObject::Create("UpsideDown")->AddComponent<UpsideDown>();
            flip->bg1 = GameObject::Create("bg1");
            flip->bg2 = GameObject::Create("bg2");
            flip->bg2->SetActive(false);
            GameObject::Create("SceneTransitionManager")->AddComponent<SceneTransitionManager>();
        });
    }
    void TearDown() override { PlayerPrefs::Close(); }

    UpsideDown* Open() {
        runtime.LoadScene("Home");
        runtime.Frame(engine::kTestFrame);
        // The switch hides itself unless status1_1 is 2, so the search has to include inactive
        // objects.
        return engine::FindObjectOfType<UpsideDown>(true);
    }

    engine::TestFolder folder;
    int homeBuilds = 0;
};

TEST_F(UpsideDownSwitch, ShowsOnlyWhereTheStoreAllowsIt) {
    for (auto [allowed, shown] : {std::pair{0, false}, std::pair{1, false}, std::pair{2, true}}) {
        SCOPED_TRACE(allowed);
        PlayerPrefs::SetInt("status1_1", allowed);
        EXPECT_EQ(Open()->gameObject().activeSelf(), shown);
    }
}

// status1_1 is not set here, so the switch is hidden, yet its Start still turns the backgrounds.
TEST_F(UpsideDownSwitch, OpensInThePassLastChosen) {
    PlayerPrefs::SetInt("upsideDown", 1);
    UpsideDown* flip = Open();
    EXPECT_FALSE(flip->bg1->activeSelf());
    EXPECT_TRUE(flip->bg2->activeSelf());
    flip->Up();
    EXPECT_TRUE(flip->bg1->activeSelf());
    EXPECT_FALSE(flip->bg2->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("upsideDown"), 0);
}

TEST_F(UpsideDownSwitch, SwitchingFromTheNormalPassOpensHomeTurned) {
    PlayerPrefs::SetInt("status1_1", 2);
    UpsideDown* flip = Open();
    ASSERT_TRUE(flip->bg1->activeSelf());
    const int builds = homeBuilds;

    flip->Change();
    EXPECT_EQ(PlayerPrefs::GetInt("upsideDown"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("camPosiData"), 1);
    // The wipe takes some frames before Home is built again; the limit of 60 makes a load that
    // never comes fail the test instead of hanging it.
    for (int i = 0; i < 60 && homeBuilds == builds; ++i) runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(homeBuilds, builds + 1) << "Home opens again through the wipe";
    // The rebuilt switch needs a frame for its Start to read the pref and swap the backgrounds.
    runtime.Frame(engine::kTestFrame);
    UpsideDown* again = engine::FindObjectOfType<UpsideDown>(true);
    EXPECT_TRUE(again->bg2->activeSelf());

    // Change writes the pref before it starts the load, so the result can be read without running
    // a frame.
    again->Change();
    EXPECT_EQ(PlayerPrefs::GetInt("upsideDown"), 0);
}

}  // namespace
}  // namespace game
