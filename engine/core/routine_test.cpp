/*
 * Tests routines through a real Runtime advanced frame by frame. Small coroutines write labels
 * into a Trace, stamped with the frame count, and the tests compare those lists to see when a
 * routine went on or that it didn't. They cover game, real and frame waits, nesting, and the ways
 * a routine ends early: a stop by handle, its owner's destruction or deactivation, and a scene
 * load.
 */
#include "engine/core/routine.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

class Owner : public Behaviour {};

struct Trace {
    std::vector<std::string> events;
    void Mark(std::string what) { events.push_back(what + "@" + std::to_string(Time::frameCount())); }
};

Routine WaitGame(Trace& t, float seconds) {
    t.Mark("begin");
    co_await WaitForSeconds{seconds};
    t.Mark("end");
}

Routine WaitReal(Trace& t, float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    t.Mark("real");
}

Routine NextAndEndOfFrame(Trace& t) {
    t.Mark("a");
    co_await NextFrame{};
    t.Mark("b");
    co_await EndOfFrame{};
    t.Mark("c");
    co_await NextFrame{};
    t.Mark("d");
}

Routine Child(Trace& t) {
    t.Mark("child-begin");
    co_await NextFrame{};
    t.Mark("child-end");
}

Routine Parent(Trace& t) {
    t.Mark("parent-begin");
    co_await Child(t);
    t.Mark("parent-end");
}

class Routines : public RuntimeTest {
protected:
    Owner* owner = GameObject::Create("Owner")->AddComponent<Owner>();
    Trace trace;
};

TEST_F(Routines, RunToTheirFirstWaitAtOnce) {
    owner->StartCoroutine(WaitGame(trace, 1.0f));
    EXPECT_EQ(trace.events, std::vector<std::string>{"begin@0"});
}

TEST(RoutineTime, GameSecondsFollowTheTimeScale) {
    struct Case {
        float timeScale;
        int frameOfEnd;
    };
    // One game second at 1/60 s per frame takes 60 frames; at scale 0.5 a frame adds half as much,
    // so it takes 120, and at scale 2 it takes 30.
    for (Case c : {Case{1.0f, 60}, Case{0.5f, 120}, Case{2.0f, 30}}) {
        Runtime fresh;
        auto* o = GameObject::Create("O")->AddComponent<Owner>();
        Trace t;
        Time::SetTimeScale(c.timeScale);
        o->StartCoroutine(WaitGame(t, 1.0f));
        for (int i = 0; i < 200 && t.events.size() < 2; ++i) fresh.Frame(kTestFrame);
        ASSERT_EQ(t.events.size(), 2u) << "time scale " << c.timeScale;
        // Within a frame of the ideal: float sums of 1/60 land either side of a whole second.
        int frame = std::stoi(t.events[1].substr(4));
        EXPECT_NEAR(frame, c.frameOfEnd, 1) << "time scale " << c.timeScale;
    }
}

TEST_F(Routines, RealSecondsIgnoreAPausedClock) {
    Time::SetTimeScale(0.0f);
    owner->StartCoroutine(WaitGame(trace, 0.1f));
    owner->StartCoroutine(WaitReal(trace, 0.1f));
    // 30 frames are about 0.5 s of real time, well past the 0.1 s wait, while game time stands
    // still and holds WaitGame at its first mark.
    Frames(30);
    EXPECT_EQ(trace.events.size(), 2u);
    EXPECT_EQ(trace.events[0], "begin@0");
    EXPECT_EQ(trace.events[1].rfind("real@", 0), 0u);
}

TEST_F(Routines, FramesAndEndOfFrame) {
    owner->StartCoroutine(NextAndEndOfFrame(trace));
    Frames(3);
    // b and c share frame 1: the end-of-frame pass comes after the one in which the routine
    // reached its EndOfFrame wait.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"a@0", "b@1", "c@1", "d@2"}));
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEnd) {
    owner->StartCoroutine(Parent(trace));
    EXPECT_EQ(trace.events, (std::vector<std::string>{"parent-begin@0", "child-begin@0"}));
    Frames(1);
    // The parent goes on in the same frame in which its child ends, without a wait of its own.
    EXPECT_EQ(trace.events,
              (std::vector<std::string>{"parent-begin@0", "child-begin@0", "child-end@1", "parent-end@1"}));
}

TEST_F(Routines, EndWithTheirOwnerOrItsDeactivation) {
    RoutineHandle h = owner->StartCoroutine(WaitGame(trace, 0.5f));
    Destroy(&owner->gameObject());
    Frames(60);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(trace.events, std::vector<std::string>{"begin@0"});

    auto* other = GameObject::Create("Other")->AddComponent<Owner>();
    Trace t2;
    RoutineHandle h2 = other->StartCoroutine(WaitGame(t2, 0.1f));
    // The object is active again before a frame runs, so the scheduler's owner check would let the
    // routine go on; the deactivation itself has to end it.
    other->gameObject().SetActive(false);
    other->gameObject().SetActive(true);
    Frames(30);
    EXPECT_FALSE(h2.IsRunning());
    EXPECT_EQ(t2.events.size(), 1u);
}

Routine HideOwnObject(Trace& t, GameObject& self) {
    co_await WaitForSeconds{0.1f};
    t.Mark("hiding");
    // This call ends the routine while it is still executing; its frame is destroyed after the
    // next co_await has suspended it.
    self.SetActive(false);
    co_await NextFrame{};
    t.Mark("never");
}

TEST_F(Routines, ARoutineThatDeactivatesItsOwnObjectEndsCleanly) {
    std::vector<RoutineHandle> handles;
    // All four fall due in the same pass, so the first to resume must keep the other three from
    // reaching their mark.
    for (int i = 0; i < 4; ++i)
        handles.push_back(owner->StartCoroutine(HideOwnObject(trace, owner->gameObject())));
    Frames(20);
    for (const auto& h : handles) EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(std::count(trace.events.begin(), trace.events.end(), "never@7"), 0);
    EXPECT_EQ(trace.events.size(), 1u) << "the first one hides the object and ends the other three";
}

TEST_F(Routines, StopCoroutineStopsOnlyThatOne) {
    RoutineHandle a = owner->StartCoroutine(WaitGame(trace, 0.1f));
    Trace other;
    owner->StartCoroutine(WaitGame(other, 0.1f));
    // Both routines have the same owner, so this tells a stop by handle apart from StopAll.
    owner->StopCoroutine(a);
    Frames(30);
    EXPECT_EQ(trace.events.size(), 1u);
    EXPECT_EQ(other.events.size(), 2u);
}

using RoutinesAcrossScenes = RuntimeTest;

TEST_F(RoutinesAcrossScenes, ASurvivingOwnerKeepsItsRoutineAcrossALoad) {
    runtime.RegisterScene("A", [](Scene&) { GameObject::Create("InA"); });
    runtime.RegisterScene("B", [](Scene&) { GameObject::Create("InB"); });
    runtime.LoadScene("A");
    auto* keeper = GameObject::Create("Keeper")->AddComponent<Owner>();
    DontDestroyOnLoad(&keeper->gameObject());
    auto* local = GameObject::Create("Local")->AddComponent<Owner>();
    Trace kept, lost;
    keeper->StartCoroutine(WaitGame(kept, 0.5f));
    local->StartCoroutine(WaitGame(lost, 0.5f));

    runtime.Frame(kTestFrame);
    SceneManager::LoadScene("B");
    // The 0.5 s wait needs about 30 frames, counted across the load: kept gets its end mark, lost
    // keeps just its begin.
    Frames(60);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
    EXPECT_EQ(kept.events.size(), 2u);
    EXPECT_EQ(lost.events.size(), 1u);
}

}  // namespace
}  // namespace engine
