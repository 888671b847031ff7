/*
 * Checks scene switching through the static SceneManager calls: what a load replaces and what it
 * keeps, when it takes effect, how a background load is held back, and what unknown names do. The
 * fixture registers three tiny scenes, each with one root object named after it, so finding
 * "Root_Home" shows that "Home" was built. Outside a frame a load is complete when LoadScene
 * returns; inside one it waits for the frame's end.
 */
#include "engine/core/scene_manager.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

class Counter : public Behaviour {
public:
    void OnDestroy() override { ++destroyed; }
    // Shared by all instances and kept between tests, so SetUp has to reset it.
    static inline int destroyed = 0;
};

class Scenes : public engine::RuntimeTest {
protected:
    void SetUp() override {
        Counter::destroyed = 0;
        // "UserStage" is listed but gets no builder below. The scene named "1" sits at position 3,
        // so mixing up names and positions shows.
        runtime.SetBuildList({"Start", "Home", "UserStage", "1"});
        for (const char* name : {"Start", "Home", "1"}) {
            // Captures the pointer by value: the builder runs long after the loop variable is
            // gone, while the string literal it points to stays.
            runtime.RegisterScene(name, [name](Scene&) {
                GameObject::Create(std::string("Root_") + name)->AddComponent<Counter>();
            });
        }
    }
};

TEST_F(Scenes, LoadingReplacesTheSceneButNotPersistentObjects) {
    SceneManager::LoadScene("Start");
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> local = GameObject::Find("Root_Start");
    // The integer overload: position 1 is "Home", not the scene named "1".
    SceneManager::LoadScene(1);
    EXPECT_FALSE(local);
    EXPECT_EQ(Counter::destroyed, 1);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_NE(GameObject::Find("Root_Home"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

TEST_F(Scenes, LoadDuringAFrameWaitsForItsEnd) {
    SceneManager::LoadScene("Start");
    class Loader : public Behaviour {
    public:
        void Update() override {
            SceneManager::LoadScene("1");
            sawStartAfterRequest = GameObject::Find("Root_Start") != nullptr;
        }
        bool sawStartAfterRequest = false;
    };
    auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    // Without this the loader would go with "Start" at the end of the frame, and the checks below
    // would read a dead object.
    DontDestroyOnLoad(&loader->gameObject());
    runtime.Frame(kTestFrame);
    EXPECT_TRUE(loader->sawStartAfterRequest);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "1");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 3);
}

TEST_F(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    SceneManager::LoadScene("Start");
    auto op = SceneManager::LoadSceneAsync("Home");
    ASSERT_TRUE(op);
    // Set before the first frame, so the load has no chance to activate.
    op->allowSceneActivation = false;
    bool completed = false;
    op->OnCompleted([&] { completed = true; });
    Frames(10);
    // Ten frames change nothing further: progress rests at 0.9 and the old scene stays active
    // until the flag is set again.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Start");

    op->allowSceneActivation = true;
    runtime.Frame(kTestFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
}

TEST_F(Scenes, ReloadingTheActiveSceneByItsOwnName) {
    SceneManager::LoadScene("Start");
    Ref<GameObject> before = GameObject::Find("Root_Start");
    // The name passed is a reference into the scene about to be unloaded, so the load must not
    // rely on it once that scene is gone.
    EXPECT_TRUE(SceneManager::LoadScene(SceneManager::GetActiveScene().name()));
    EXPECT_FALSE(before);
    EXPECT_NE(GameObject::Find("Root_Start"), nullptr);
}

TEST_F(Scenes, UnknownNamesAreLoggedAndIgnored) {
    SceneManager::LoadScene("Start");
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_FALSE(SceneManager::LoadScene(99));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_FALSE(SceneManager::LoadScene("UserStage"));  // listed but never registered
    EXPECT_EQ(Resources::Instantiate("Prefabs/Nothing"), nullptr);
    // One log line for each of the five refused calls.
    EXPECT_EQ(log.lines().size(), 5u);
    EXPECT_TRUE(log.Contains("resource \"Prefabs/Nothing\" does not exist"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Start");
}

class Linker : public Behaviour {
public:
    void Awake() override { sawChild = transform().Find("Child") != nullptr; }
    bool sawChild = false;
};

TEST_F(Scenes, PrefabsWakeOnceBuiltWhole) {
    // Linker is added before the child exists, so its Awake sees the child only if it waits until
    // the builder has returned.
    Resources::Register("Prefabs/Pair", [](Transform* parent) {
        GameObject* root = GameObject::Create("Pair", parent);
        root->AddComponent<Linker>();
        GameObject::Create("Child", &root->transform());
        return root;
    });
    GameObject* holder = GameObject::Create("Holder");
    GameObject* pair = Resources::Instantiate("Prefabs/Pair", &holder->transform());
    ASSERT_NE(pair, nullptr);
    EXPECT_TRUE(pair->GetComponent<Linker>()->sawChild);
    EXPECT_EQ(pair->transform().parent(), &holder->transform());
    Resources::Clear();
}

}  // namespace
}  // namespace engine
