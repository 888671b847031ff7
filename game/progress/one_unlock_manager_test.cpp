/*
 * Tests the manager behind the unlock panel without any advert: OneUnlock is called directly, as
 * the video's payout would call it. The fixture loads a home scene that counts its builds. The
 * table then checks three things after an unlock: the stored keys, the statuses the level checker
 * derives from them, and the single rebuild of the scene.
 */
#include "game/progress/one_unlock_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/save/level_lock_checker.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

class OneUnlock : public engine::RuntimeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
        runtime.RegisterScene("Home", [this](engine::Scene&) {
            ++builds;
            GameObject* alert = GameObject::Create("Alert_OneUnLock");
            // Hidden in each build, which is why the alert is closed again after a reload.
            alert->SetActive(false);
            GameObject::Create("OneUnlockManager")->AddComponent<OneUnlockManager>()->Alert_OneUnLock = alert;
        });
        runtime.LoadScene("Home");
        runtime.Frame(engine::kTestFrame);
    }
    void TearDown() override { PlayerPrefs::Close(); }

    // Goes through the current manager on each call, because a reload replaces both the manager
    // and its alert.
    static GameObject& Alert() { return *OneUnlockManager::Instance()->Alert_OneUnLock; }

    engine::TestFolder folder;
    int builds = 0;
};

TEST_F(OneUnlock, TheAlertOpensForTheAskingTileAndCloses) {
    OneUnlockManager* manager = OneUnlockManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->UnlockStageClicked("30", true);
    EXPECT_TRUE(Alert().activeSelf());
    EXPECT_EQ(manager->unlockStageName, "30");
    EXPECT_TRUE(manager->unlockIsUpsideDown);
    manager->CloseAlert();
    EXPECT_FALSE(Alert().activeSelf());
    // The click only remembers the tile and shows the panel; OneUnlock does the writing.
    EXPECT_FALSE(PlayerPrefs::HasKey("status30_UpsideDown")) << "nothing unlocks before the video pays";
}

TEST_F(OneUnlock, UnlocksTheStageInTheTilesPassAndRebuildsTheGrid) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> stored;
        bool upsideDown;
        std::vector<std::pair<std::string, int>> expected;
        // What the level checker should report afterwards: 0 locked, 1 unlocked, 2 cleared.
        int normalStatus30;
        int normalStatus31;
        int upsideDownStatus30;
    };
    // Unlocking stage 30 leaves 31 locked, while a cleared 30 makes 31 read as 1 with no entry of
    // its own. The third case guards against an unlock lowering a 2 to a 1.
    const std::vector<Case> cases = {
        {"locked normal stage", {}, false, {{"status30", 1}}, 1, 0, 0},
        {"locked upside-down stage", {}, true, {{"status30_UpsideDown", 1}}, 0, 0, 1},
        {"a cleared stage stays cleared", {{"status30", 2}}, false, {{"status30", 2}}, 2, 1, 0},
        {"the other pass is left alone",
         {{"status30", 2}},
         true,
         {{"status30", 2}, {"status30_UpsideDown", 1}},
         2,
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a status stored by one case would carry into the next.
        PlayerPrefs::DeleteAll();
        for (const auto& [key, value] : c.stored) PlayerPrefs::SetInt(key, value);
        // The count keeps growing over the cases, so each one compares with its own starting
        // value.
        int buildsBefore = builds;

        OneUnlockManager::Instance()->UnlockStageClicked("30", c.upsideDown);
        // Called outside a frame, this frees the old scene during the load, so the manager is
        // fetched anew and not kept in a variable.
        OneUnlockManager::Instance()->OneUnlock();
        runtime.Frame(engine::kTestFrame);

        for (const auto& [key, value] : c.expected) EXPECT_EQ(PlayerPrefs::GetInt(key), value) << key;
        EXPECT_EQ(PlayerPrefs::GetInt("camPosiData"), 1);
        EXPECT_EQ(builds, buildsBefore + 1);
        EXPECT_FALSE(Alert().activeSelf()) << "the rebuilt home screen starts without the alert";
        EXPECT_EQ(LevelLockChecker::StatusFromLevel(30, false), c.normalStatus30);
        EXPECT_EQ(LevelLockChecker::StatusFromLevel(31, false), c.normalStatus31);
        EXPECT_EQ(LevelLockChecker::StatusFromLevel(30, true), c.upsideDownStatus30);
    }
}

}  // namespace
}  // namespace game
