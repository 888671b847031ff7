/*
 * Checks the runtime through its public calls: the order of life cycle hooks, when destroys take
 * effect, how fixed steps follow scaled time, how state is kept apart per runtime, and how lookups
 * and nested transforms resolve. Most tests build objects in the fixture's runtime, step it with
 * Frame or Frames, and compare the outcome with an exact expectation. Recorder components write
 * their hooks to one shared journal, which HookOrder empties before each test, so a comparison
 * covers everything since that point or a later clear.
 */
#include "engine/core/runtime.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/per_runtime.hpp"
#include "engine/core/time.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

// Entries land in call order across all objects, so comparing one vector checks how the hooks of
// different objects interleave.
std::vector<std::string> journal;

// FixedUpdate and LateUpdate are not recorded, so a journal says nothing about them.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}
    void Awake() override { journal.push_back(label_ + ".Awake"); }
    void OnEnable() override { journal.push_back(label_ + ".OnEnable"); }
    void Start() override { journal.push_back(label_ + ".Start"); }
    void Update() override { journal.push_back(label_ + ".Update"); }
    void OnDisable() override { journal.push_back(label_ + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label_ + ".OnDestroy"); }

private:
    std::string label_;
};

// Sees the other object in Awake only if every object of the scene exists by then.
class FindsPartner : public Behaviour {
public:
    void Awake() override { foundInAwake = GameObject::Find("Partner") != nullptr; }
    bool foundInAwake = false;
};

class HookOrder : public RuntimeTest {
protected:
    // The journal outlives each test; without this, entries of an earlier test would lead the next
    // comparison.
    void SetUp() override { journal.clear(); }
};

TEST_F(HookOrder, EveryAwakeOfALoadedSceneComesBeforeAnyStart) {
    FindsPartner* finder = nullptr;
    // The builder runs inside LoadScene, which acts at once outside a frame, so finder is set
    // before it is read below.
    runtime.RegisterScene("S", [&](Scene&) {
        GameObject::Create("A")->AddComponent<Recorder>("a");
        // Finder is made before Partner, so an Awake run straight from AddComponent would find
        // nothing; it has to wait until the builder is through.
        finder = GameObject::Create("Finder")->AddComponent<FindsPartner>();
        GameObject::Create("Partner")->AddComponent<Recorder>("b");
    });
    ASSERT_TRUE(runtime.LoadScene("S"));
    EXPECT_TRUE(finder->foundInAwake);
    // Awake and OnEnable run as a pair for each component, not in two passes. Start is absent
    // because it waits for a frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    runtime.Frame(kTestFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                                                 "b.Start", "a.Update", "b.Update"}));
}

class Spawner : public Behaviour {
public:
    void Update() override {
        // Spawns once only, or the second frame would add another object and its entries.
        if (spawned) return;
        spawned = true;
        // No build is open during Update, so Awake and OnEnable run inside AddComponent and reach
        // the journal before "spawned".
        GameObject::Create("Late")->AddComponent<Recorder>("late");
        journal.push_back("spawned");
    }
    bool spawned = false;
};

TEST_F(HookOrder, ObjectCreatedDuringAFrameAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject::Create("Spawner")->AddComponent<Spawner>();
    runtime.Frame(kTestFrame);
    // This frame's pending Starts ran before Update, so the new object's Start and first Update
    // fall in the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable", "spawned"}));
    runtime.Frame(kTestFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable", "spawned", "late.Start",
                                                 "late.Update"}));
}

TEST_F(HookOrder, InactiveObjectWakesOnFirstActivationAndTogglesEnableHooks) {
    GameObject* go = GameObject::Create("Sleeper");
    go->SetActive(false);
    // Added to an inactive object, the component gets no hook at all until the first activation.
    go->AddComponent<Recorder>("s");
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    runtime.Frame(kTestFrame);
    // Awake and Start each appear once despite two activations; only the enable hooks repeat.
    EXPECT_EQ(journal, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.OnDisable", "s.OnEnable",
                                                 "s.Start", "s.Update"}));
}

TEST_F(HookOrder, DeactivatingAParentDisablesItsChildren) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->transform());
    auto* r = child->AddComponent<Recorder>("c");
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(r->isActiveAndEnabled());
    runtime.Frame(kTestFrame);
    // The child was disabled before its first frame, so neither Start nor Update appears.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable"}));
}

TEST_F(HookOrder, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesRefs) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->transform());
    child->AddComponent<Recorder>("c");
    Ref<GameObject> parentRef = parent;
    Ref<Recorder> childComponent = child->GetComponent<Recorder>();
    runtime.Frame(kTestFrame);
    journal.clear();

    Destroy(parent);
    // Destroy only queues the object, even outside a frame: refs stay set and Find still works
    // until the next frame ends.
    EXPECT_TRUE(parentRef);
    EXPECT_NE(GameObject::Find("Child"), nullptr);
    runtime.Frame(kTestFrame);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childComponent);
    EXPECT_EQ(childComponent.get(), nullptr);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    // The doomed child still gets one Update in the frame that ends it, then OnDisable before
    // OnDestroy.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Update", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(HookOrder, DestroyingAComponentKeepsItsObject) {
    GameObject* go = GameObject::Create("Holder");
    go->AddComponent<Recorder>("r");
    // Passing the component rather than its GameObject limits the destroy to that component.
    Destroy(go->GetComponent<Recorder>());
    runtime.Frame(kTestFrame);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("Holder"), go);
}

TEST_F(HookOrder, DelayedDestroyWaitsForGameTime) {
    Ref<GameObject> go = GameObject::Create("Timed");
    Destroy(go.get(), 0.5f);
    // The object must outlast 29 frames and be gone by the 31st. The 30th is not pinned, so
    // rounding in the summed frame times may fall either way.
    Frames(29);
    EXPECT_TRUE(go);
    runtime.Frame(kTestFrame);
    runtime.Frame(kTestFrame);
    EXPECT_FALSE(go);
}

class FixedCounter : public Behaviour {
public:
    void FixedUpdate() override {
        ++steps;
        // Inside FixedUpdate, deltaTime reads as the fixed step rather than the frame's own time.
        EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
    }
    int steps = 0;
};

TEST_F(HookOrder, FixedStepsFollowScaledTime) {
    auto* counter = GameObject::Create("Fixed")->AddComponent<FixedCounter>();
    Frames(60);
    // 60 frames give 50 steps at scale 1, 25 more at scale 0.5 (75 in all) and none at scale 0.
    EXPECT_EQ(counter->steps, 50);
    Time::SetTimeScale(0.5f);
    Frames(60);
    EXPECT_EQ(counter->steps, 75);
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(counter->steps, 75);
}

struct LateSystem : RuntimeSystem {
    int steps = 0;
    void FixedStep(float) override { ++steps; }
};

// Adds another system from inside its own turn, as a contact hook that starts the first tween
// or animation does.
struct SpawningSystem : RuntimeSystem {
    void FixedStep(float) override {
        // The first call adds the system and the other seven return that same one. The system list
        // thus grows while the runtime is in the middle of a step.
        for (int i = 0; i < 8; ++i) Runtime::Current().GetOrAddSystem<LateSystem>();
    }
};

using Systems = RuntimeTest;

// Each runtime starts from 7; a value assigned in one is not seen in another.
engine::PerRuntime<int> stagesPlayed{7};

// Records the time scale its world had when it went.
class TimeScaleAtDestroy : public Behaviour {
public:
    // Writes through the caller's pointer when destroyed, so the float must outlive the
    // component's runtime.
    explicit TimeScaleAtDestroy(float* seen) : seen_(seen) {}
    void OnDestroy() override { *seen_ = Time::timeScale(); }

private:
    float* seen_;
};

// A plain TEST, without the fixture's runtime, since the last check needs this thread to have none
// left.
TEST(RuntimeWorlds, EachKeepsItsOwnStateAndTheNewestLiveOneIsCurrent) {
    float seenByOlder = 0.0f;
    auto older = std::make_unique<Runtime>();
    Time::SetTimeScale(0.5f);
    stagesPlayed = 12;
    GameObject::Create("InOlder")->AddComponent<TimeScaleAtDestroy>(&seenByOlder);

    auto newer = std::make_unique<Runtime>();
    EXPECT_EQ(&Runtime::Current(), newer.get());
    // The newer runtime starts from the defaults, 1 and 7, not from the 0.5 and 12 set while the
    // older was current.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(stagesPlayed.value(), 7);
    EXPECT_EQ(GameObject::Find("InOlder"), nullptr);
    stagesPlayed = 3;

    // The older one goes first: its objects go in its own world, and the newer stays current.
    older.reset();
    // OnDestroy saw 0.5, not the newer runtime's 1, so a runtime is current while its own objects
    // go, even if another was current just before.
    EXPECT_EQ(seenByOlder, 0.5f);
    EXPECT_EQ(&Runtime::Current(), newer.get());
    EXPECT_EQ(stagesPlayed.value(), 3);
    newer.reset();
    EXPECT_EQ(Runtime::TryCurrent(), nullptr);
}

TEST_F(Systems, ASystemAddedDuringAPhaseTakesItsTurnFromTheNextStep) {
    runtime.GetOrAddSystem<SpawningSystem>();
    runtime.Frame(0.02f);
    runtime.Frame(0.02f);
    ASSERT_NE(runtime.GetSystem<LateSystem>(), nullptr);
    EXPECT_EQ(runtime.GetSystem<LateSystem>()->steps, 2);
}

using Find = RuntimeTest;

TEST_F(Find, ByNamePathTagAndType) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* hand = GameObject::Create("Hand", &canvas->transform());
    hand->setTag("Player");
    hand->AddComponent<FixedCounter>();
    GameObject* hidden = GameObject::Create("Hidden", &canvas->transform());
    hidden->SetActive(false);

    EXPECT_EQ(GameObject::Find("Canvas/Hand"), hand);
    EXPECT_EQ(GameObject::Find("Hand"), hand);
    EXPECT_EQ(GameObject::Find("Canvas/Nope"), nullptr);
    // GameObject::Find passes over inactive objects, while Transform::Find on the parent still
    // reaches them.
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(canvas->transform().Find("Hidden"), &hidden->transform());
    EXPECT_EQ(GameObject::FindWithTag("Player"), hand);
    EXPECT_EQ(FindObjectOfType<FixedCounter>(), hand->GetComponent<FixedCounter>());
    EXPECT_EQ(canvas->GetComponentInChildren<FixedCounter>(), hand->GetComponent<FixedCounter>());
    EXPECT_EQ(hand->path(), "Canvas/Hand");
}

using TransformHierarchy = RuntimeTest;

TEST_F(TransformHierarchy, WorldValuesComposeThroughParents) {
    GameObject* parent = GameObject::Create("P");
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalRotation(90);
    parent->transform().setLocalScale({2, 2, 1});
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->transform().setLocalPosition({1, 0, 0});
    // Scale, then rotation, then offset: (1, 0) doubles to (2, 0), turns by 90 degrees to (0, 2)
    // and moves by the parent's (10, 0) to (10, 2).
    Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_FLOAT_EQ(child->transform().rotation(), 90);
    EXPECT_FLOAT_EQ(child->transform().lossyScale().x, 2);

    // Unparenting keeps the world values, so the local ones absorb the parent's: local scale goes
    // from 1 to 2 and rotation from 0 to 90.
    child->transform().SetParent(nullptr);
    EXPECT_NEAR(child->transform().position().y, 2, 1e-5);
    EXPECT_FLOAT_EQ(child->transform().localScale().x, 2);
    EXPECT_FLOAT_EQ(child->transform().rotation(), 90);
}

}  // namespace
}  // namespace engine
