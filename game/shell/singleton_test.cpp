/*
 * Drives the three singleton bases through scene loads and checks which object the static names,
 * what becomes of duplicates and when the static empties. Scenes A and B both run whatever builder
 * the fixture holds at that moment, so a test swaps the builder, loads a scene and then inspects
 * the result. Where duplicates are involved, a frame is run before they are looked for.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "game/shell/singleton.hpp"
#include "game/shell/singleton_behaviour.hpp"
#include "game/shell/singleton_behaviour_with_destroy.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::Runtime;

class Counted : public SingletonBehaviour<Counted> {
public:
    // Counts its runs, so a second initialisation caused by repeated access would show as 2.
    void Init() override { ++inits; }
    int inits = 0;
};

class Lasting : public SingletonBehaviourWithDestroy<Lasting> {};

class Local : public Singleton<Local> {};

class Singletons : public engine::RuntimeTest {
protected:
    void SetUp() override {
        // The lambda captures the fixture, not the builder, so assigning a new builder later
        // changes what the next load creates without registering the scene again.
        runtime.RegisterScene("A", [this](engine::Scene&) { build(); });
        runtime.RegisterScene("B", [this](engine::Scene&) { build(); });
    }
    std::function<void()> build = [] {};
};

TEST_F(Singletons, AccessBeforeSetUpFindsAndInitialisesOnce) {
    LogCapture log;
    // With no object to find, the accessor logs and returns null. The static stays empty, so the
    // call after the load searches afresh.
    EXPECT_EQ(Counted::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("Counted is nothing"));

    build = [] {
        GameObject::Create("M")->AddComponent<Counted>();
        GameObject::Create("Copy")->AddComponent<Counted>();
    };
    runtime.LoadScene("A");
    Counted* first = Counted::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "M");
    Counted::Instance();
    EXPECT_EQ(first->inits, 1);
    // Copy asked for its own destruction in Awake; the frame lets that take effect before the
    // search by name.
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(GameObject::Find("Copy"), nullptr);
    EXPECT_TRUE(log.Contains("Counted is duplicated けします"));

    // The instance dies with its scene; the next scene's one takes its place.
    build = [] { GameObject::Create("M2")->AddComponent<Counted>(); };
    runtime.LoadScene("B");
    ASSERT_NE(Counted::Instance(), nullptr);
    EXPECT_EQ(Counted::Instance()->gameObject().name(), "M2");
}

TEST_F(Singletons, WithDestroyKeepsTheFirstAcrossScenesAndDropsLaterCopies) {
    LogCapture log;
    build = [] {
        GameObject::Create("First")->AddComponent<Lasting>();
        GameObject::Create("Second")->AddComponent<Lasting>();
    };
    runtime.LoadScene("A");
    runtime.Frame(engine::kTestFrame);
    // B builds two more objects while the static still names the survivor from A, so both see
    // another instance in Awake and remove themselves. Of four objects made, one is left.
    runtime.LoadScene("B");
    runtime.Frame(engine::kTestFrame);
    auto all = engine::FindObjectsOfType<Lasting>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->gameObject().name(), "First");
    EXPECT_EQ(Lasting::Instance(), all[0]);
    EXPECT_EQ(log.lines().size(), 0u) << "duplicates of this kind leave quietly";
}

TEST_F(Singletons, NonPersistentSingletonEmptiesWithItsScene) {
    build = [] { GameObject::Create("L")->AddComponent<Local>(); };
    runtime.LoadScene("A");
    engine::Ref<Local> first = Local::Instance;
    ASSERT_TRUE(first);
    build = [] {};
    // Unloading A destroys L, whose OnDestroy finds itself in the static and resets it. B builds
    // nothing that could claim it again.
    runtime.LoadScene("B");
    EXPECT_FALSE(Local::Instance);
    build = [] { GameObject::Create("L2")->AddComponent<Local>(); };
    runtime.LoadScene("A");
    ASSERT_TRUE(Local::Instance);
    EXPECT_EQ(Local::Instance->gameObject().name(), "L2");
}

TEST_F(Singletons, ADuplicateGoingAwayLeavesTheLiveInstance) {
    build = [] {
        GameObject::Create("L")->AddComponent<Local>();
        GameObject::Create("Dup")->AddComponent<Local>();
    };
    runtime.LoadScene("A");
    // Dup is destroyed here, and its OnDestroy compares itself with the static, finds L there and
    // leaves it alone.
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(GameObject::Find("Dup"), nullptr);
    ASSERT_TRUE(Local::Instance);
    EXPECT_EQ(Local::Instance->gameObject().name(), "L");
    // The static is already set, so this returns it without a search.
    EXPECT_EQ(Local::InstanceAwake(), Local::Instance.get());
}

TEST_F(Singletons, PersistentSingletonSurvivesALoad) {
    build = [] {
        auto* l = GameObject::Create("P")->AddComponent<Local>();
        l->_IsPersistent = true;
    };
    // The flag is scene data, set before Awake runs at the end of the build.
    runtime.LoadScene("A");
    build = [] {};
    // B is empty, so whatever the static names afterwards must have been carried over from A.
    runtime.LoadScene("B");
    ASSERT_TRUE(Local::Instance);
    EXPECT_EQ(Local::Instance->gameObject().name(), "P");
}

}  // namespace
}  // namespace game
