/*
 * Tests the editor's lock on its own and then together with the home screen's start. The first
 * test passes counts straight to the locker. The second stores stage results in a temporary
 * preferences folder, loads a small home scene and reads the label, the lock and the carried
 * effect after the start code has run.
 */
#include "game/progress/editor_locker.hpp"

#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/ui/text.hpp"
#include "game/progress/cleared_count.hpp"
#include "game/progress/home_scene_manager.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;

class EditorLock : public engine::RuntimeTest {};

TEST_F(EditorLock, OpensAtTenClearsAndShowsHowFarThePlayerIs) {
    struct Case {
        int cleared;
        const char* shown;
        bool locked;
    };
    // 9 and 10 sit on either side of the default requirement. 57 shows that the count in the text
    // is not capped at the requirement.
    for (Case c :
         {Case{0, "0/10", true}, Case{9, "9/10", true}, Case{10, "10/10", false}, Case{57, "57/10", false}}) {
        SCOPED_TRACE(c.cleared);
        GameObject* lock = GameObject::Create("EditorLock");
        auto* locker = lock->AddComponent<EditorLocker>();
        locker->requiredText =
            GameObject::Create("Required", &lock->transform())->AddComponent<engine::Text>();
        locker->CheckUnlocked(c.cleared);
        EXPECT_EQ(locker->requiredText->text(), c.shown);
        EXPECT_EQ(lock->activeSelf(), c.locked);
    }
}

// The home screen's start counts both passes for the label and the editor's lock.
class ClearedLabel : public engine::RuntimeTest {};

TEST_F(ClearedLabel, CountsBothPassesOutOfAllStages) {
    engine::TestFolder folder;
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
    // A status of 2 means cleared: 50 stages here and 7 in the upside-down pass give the 57
    // expected below.
    for (int stage = 1; stage <= 50; ++stage)
        engine::PlayerPrefs::SetInt("status" + std::to_string(stage), 2);
    for (int stage = 1; stage <= 7; ++stage)
        engine::PlayerPrefs::SetInt("status" + std::to_string(stage) + "_UpsideDown", 2);
    // A status of 1 is unlocked but not cleared, so this stage must not raise the count to 58.
    engine::PlayerPrefs::SetInt("status51", 1);
    runtime.RegisterScene("Home", [](engine::Scene&) {
        GameObject::Create("ClearedCount")
            ->AddComponent<engine::Text>()
            ->gameObject()
            .AddComponent<ClearedCount>();
        GameObject* lock = GameObject::Create("EditorLock");
        lock->AddComponent<EditorLocker>()->requiredText = lock->AddComponent<engine::Text>();
        // Stands in the scene under the carried effect's name, for HomeSceneManager to find and
        // destroy.
        GameObject::Create("Ball_Colorful");
        GameObject::Create("HomeSceneManager")->AddComponent<HomeSceneManager>();
    });
    runtime.LoadScene("Home");
    runtime.Frame(engine::kTestFrame);
    runtime.Frame(engine::kTestFrame);

    EXPECT_EQ(GameObject::Find("ClearedCount")->GetComponent<engine::Text>()->text(), "57/240");
    // The lock is hidden, not destroyed; the search by name passes over inactive objects.
    EXPECT_EQ(GameObject::Find("EditorLock"), nullptr) << "57 clears open the editor";
    EXPECT_EQ(GameObject::Find("Ball_Colorful"), nullptr) << "the carried clear effect is removed";
    engine::PlayerPrefs::Close();
}

}  // namespace
}  // namespace game
