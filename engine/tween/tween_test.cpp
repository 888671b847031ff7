/*
 * Exercises tweens through whole frames of a runtime: a test starts a tween, runs a number of
 * frames, and reads the transform or gauge it drives. Two parameterised suites cover what each
 * transform factory animates and how each loop type ends; the other tests cover easing, delay,
 * callbacks, playback control, targets and time scale. Expected values follow from the elapsed
 * time, so most tests switch to linear easing. A tween first runs in the frame after it is made,
 * and its callbacks run inside that frame.
 */
#include "engine/tween/tween.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tween_system.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

// Quarter-second frames keep every elapsed time exact in float.
// Quarter-second frames: a one-second tween is four of them, so every key lands on a frame.
constexpr float kQuarter = 0.25f;

// Stands in for a renderer or an image: a component whose values tweens drive.
class Gauge : public Behaviour {
public:
    float fill = 0.0f;
    // Four different channel values, so mixing two of them up would show.
    Color color{0.2f, 0.4f, 0.6f, 1.0f};
    Vector3 offset;
};

// The tolerance absorbs rounding from the parent's rotation and from interpolation.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TweenTest : public RuntimeTest {
protected:
    // Replaces the default OutQuad, so that half the time means half the way.
    Tween Linear(Tween tween) { return tween.SetEase(Ease::Linear); }
    // Adds a component each time it is called, so a test calls it once and keeps the reference.
    Gauge& gauge() { return *gaugeObject->AddComponent<Gauge>(); }

    // Must stay above transform, whose initialiser dereferences it; members are initialised in
    // declaration order.
    GameObject* object = GameObject::Create("Target");
    Transform& transform = object->transform();
    GameObject* gaugeObject = GameObject::Create("Gauge");
};

// ---- what each factory animates ----

struct PropertyCase {
    // Becomes part of the generated test's name, so it must be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    std::function<Tween(Transform&)> start;  // one second, linear
    // Picks the value to compare, world or local, since the two differ under the parent.
    std::function<Vector3(const Transform&)> read;
    Vector3 halfway;
    Vector3 end;
};

class TweenProperty : public TweenTest, public ::testing::WithParamInterface<PropertyCase> {};

// The object sits under a parent at (100, 0, 0) turned by 90°, with local position (1, 2, 3),
// so world and local values differ.
TEST_P(TweenProperty, ReachesHalfwayAndThenTheEndValue) {
    const PropertyCase& c = GetParam();
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().setLocalPosition({100, 0, 0});
    parent->transform().setLocalRotation(90);
    transform.SetParent(&parent->transform(), false);
    // Turning (1, 2, 3) by 90° about z gives (-2, 1, 3), and the parent's offset makes the world
    // position (98, 1, 3), where the world cases start.
    transform.setLocalPosition({1, 2, 3});
    Tween tween = Linear(c.start(transform));
    Frames(2, kQuarter);
    ExpectNear(c.read(transform), c.halfway);
    Frames(2, kQuarter);
    ExpectNear(c.read(transform), c.end);
    // Auto-kill ends the tween in the fourth frame, the one that shows the end value.
    EXPECT_FALSE(tween.IsActive());
}

Vector3 World(const Transform& t) {
    return t.position();
}
Vector3 Local(const Transform& t) {
    return t.localPosition();
}

INSTANTIATE_TEST_SUITE_P(
    TweenFactories, TweenProperty,
    ::testing::Values(
        // World (98, 1, 3) to (110, 20, 30).
        PropertyCase{"Move",
                     [](Transform& t) {
                         // Halfway is the mean of both ends: (98 + 110) / 2 = 104, (1 + 20) / 2 =
                         // 10.5 and (3 + 30) / 2 = 16.5.
                         return Tween::Move(t, {110, 20, 30}, 1);
                     },
                     World,
                     {104, 10.5f, 16.5f},
                     {110, 20, 30}},
        PropertyCase{
            "MoveX", [](Transform& t) { return Tween::MoveX(t, 90, 1); }, World, {94, 1, 3}, {90, 1, 3}},
        PropertyCase{
            "MoveY", [](Transform& t) { return Tween::MoveY(t, 5, 1); }, World, {98, 3, 3}, {98, 5, 3}},
        PropertyCase{
            "MoveZ", [](Transform& t) { return Tween::MoveZ(t, -1, 1); }, World, {98, 1, 1}, {98, 1, -1}},
        PropertyCase{"LocalMove",
                     [](Transform& t) {
                         return Tween::LocalMove(t, {3, 4, 5}, 1);
                     },
                     Local,
                     {2, 3, 4},
                     {3, 4, 5}},
        PropertyCase{"LocalMoveX",
                     [](Transform& t) { return Tween::LocalMoveX(t, 5, 1); },
                     Local,
                     {3, 2, 3},
                     {5, 2, 3}},
        PropertyCase{"LocalMoveY",
                     [](Transform& t) { return Tween::LocalMoveY(t, 0, 1); },
                     Local,
                     {1, 1, 3},
                     {1, 0, 3}},
        PropertyCase{"LocalMoveZ",
                     [](Transform& t) { return Tween::LocalMoveZ(t, 1, 1); },
                     Local,
                     {1, 2, 2},
                     {1, 2, 1}},
        PropertyCase{"Scale",
                     [](Transform& t) {
                         // Starts from a scale of 1 on each axis, so halfway is (2, 3, 1); z must
                         // hold still because its end equals its start.
                         return Tween::Scale(t, {3, 5, 1}, 1);
                     },
                     [](const Transform& t) { return t.localScale(); },
                     {2, 3, 1},
                     {3, 5, 1}},
        PropertyCase{"ScaleUniform",
                     [](Transform& t) { return Tween::Scale(t, 0.0f, 1); },
                     [](const Transform& t) { return t.localScale(); },
                     {0.5f, 0.5f, 0.5f},
                     {0, 0, 0}},
        // Past a full turn, without wrapping.
        PropertyCase{"Rotate",
                     [](Transform& t) { return Tween::Rotate(t, 810, 1); },
                     [](const Transform& t) {
                         // Packs both angles into one vector: world runs from 90 through 450 to
                         // 810, while local, 90 less, runs from 0 through 360 to 720.
                         return Vector3{t.rotation(), t.localRotation(), 0};
                     },
                     {450, 360, 0},
                     {810, 720, 0}},
        PropertyCase{"LocalRotate",
                     [](Transform& t) { return Tween::LocalRotate(t, -90, 1); },
                     [](const Transform& t) {
                         // Local runs from 0 to -90, so world falls from the parent's 90 through
                         // 45 to 0.
                         return Vector3{t.rotation(), t.localRotation(), 0};
                     },
                     {45, -45, 0},
                     {0, -90, 0}},
        PropertyCase{"Relative",
                     [](Transform& t) {
                         // SetRelative comes after the factory has launched the tween, but still
                         // counts because no frame has run. The end is (1, 2, 3) + (10, 0, -2) =
                         // (11, 2, 1).
                         return Tween::LocalMove(t, {10, 0, -2}, 1).SetRelative();
                     },
                     Local,
                     {6, 2, 2},
                     {11, 2, 1}}),
    [](const ::testing::TestParamInfo<PropertyCase>& info) { return info.param.name; });

TEST_F(TweenTest, GenericTweensDriveTheirGetterAndSetter) {
    Gauge& g = gauge();
    Linear(Tween::Float(
        g, [&] { return g.fill; }, [&](float v) { g.fill = v; }, 1.0f, 1));
    Linear(Tween::Vector3(
        g, [&] { return g.offset; }, [&](Vector3 v) { g.offset = v; }, {4, -4, 2}, 1));
    Linear(Tween::Color(
        g, [&] { return g.color; }, [&](Color c) { g.color = c; }, {1, 0, 0.6f, 0}, 1));
    Frames(2, kQuarter);
    EXPECT_FLOAT_EQ(g.fill, 0.5f);
    ExpectNear(g.offset, {2, -2, 1});
    // Halfway from the gauge's initial colour: red (0.2 + 1) / 2 = 0.6, green (0.4 + 0) / 2 = 0.2,
    // blue unchanged, alpha 0.5.
    EXPECT_NEAR(g.color.r, 0.6f, 1e-5f);
    EXPECT_NEAR(g.color.g, 0.2f, 1e-5f);
    EXPECT_NEAR(g.color.b, 0.6f, 1e-5f);
    EXPECT_NEAR(g.color.a, 0.5f, 1e-5f);
    Frames(2, kQuarter);
    // Compared exactly, because a finished tween must land on the end value itself and not on
    // something rounded near it.
    EXPECT_EQ(g.fill, 1.0f);
    EXPECT_EQ(g.offset, (Vector3{4, -4, 2}));
    EXPECT_EQ(g.color, (Color{1, 0, 0.6f, 0}));
}

TEST_F(TweenTest, FadeChangesOnlyAlphaAndKeepsColourChangedMeanwhile) {
    Gauge& g = gauge();
    Linear(Tween::Fade(
        g, [&] { return g.color; }, [&](Color c) { g.color = c; }, 0.0f, 1));
    Frames(1, kQuarter);
    // Plays the part of another writer between two steps. A fade that kept the colour from its
    // start would put red back to 0.2.
    g.color.r = 0.9f;
    Frames(1, kQuarter);
    EXPECT_EQ(g.color.r, 0.9f);
    EXPECT_EQ(g.color.g, 0.4f);
    EXPECT_EQ(g.color.b, 0.6f);
    EXPECT_FLOAT_EQ(g.color.a, 0.5f);
}

// ---- easing, delay, start values ----

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tween::MoveX(transform, 10, 1);
    Frames(2, kQuarter);
    // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, hence 7.5 of 10.
    EXPECT_FLOAT_EQ(transform.position().x, 7.5f);
}

TEST_F(TweenTest, CustomEasesReplaceTheBuiltInOne) {
    GameObject* other = GameObject::Create("Other");
    Tween::MoveX(transform, 10, 1).SetEase([](float t) { return t * t * t; });
    // Rises to 2 at the middle and comes back to 1: the curve's values are used unclamped.
    Tween::MoveX(other->transform(), 10, 1).SetEase(EaseCurve{{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}});
    Frames(2, kQuarter);
    // 0.5 cubed is 0.125, giving 1.25; the other curve yields 2 at this point, so its object
    // stands at 20, twice the end value.
    EXPECT_FLOAT_EQ(transform.position().x, 1.25f);
    EXPECT_FLOAT_EQ(other->transform().position().x, 20.0f);
    Frames(2, kQuarter);
    EXPECT_FLOAT_EQ(other->transform().position().x, 10.0f);
}

TEST_F(TweenTest, BackEaseOvershootsTheEndValue) {
    Tween::MoveX(transform, 10, 1).SetEase(Ease::OutBack);
    Frames(2, kQuarter);
    // OutBack at half time is about 1.0877, so x has already gone past 10 and still has to come
    // back.
    EXPECT_NEAR(transform.position().x, 10.87697f, 1e-4f);
    Frames(2, kQuarter);
    EXPECT_EQ(transform.position().x, 10.0f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenBegins) {
    Linear(Tween::MoveX(transform, 10, 1)).SetDelay(0.5f);
    Frames(1, kQuarter);
    transform.setPosition({6, 0, 0});  // moved by someone else during the delay
    Frames(1, kQuarter);
    // The delay runs out exactly in this frame, with nothing left over, so the tween starts at
    // elapsed 0, reads 6 and shows it.
    EXPECT_EQ(transform.position().x, 6.0f);
    Frames(2, kQuarter);
    // Half of the way from 6 to 10; a start value read at creation would give 5.
    EXPECT_FLOAT_EQ(transform.position().x, 8.0f);
}

// Goto treats a duration of 0 as finished and renders fraction 1, without dividing by the
// duration.
TEST_F(TweenTest, ZeroDurationJumpsToTheEndOnItsFirstFrame) {
    int completed = 0;
    Tween::MoveX(transform, 3, 0).OnComplete([&] { ++completed; });
    Frames(1, kQuarter);
    EXPECT_EQ(transform.position().x, 3.0f);
    EXPECT_EQ(completed, 1);
}

// ---- loops ----

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    Ease ease;
    // A quarter into the second loop, linear easing shows 2.5 for Restart, 7.5 for Yoyo on its way
    // back, and 12.5 for Incremental, which counts on from 10.
    float atOneAndAQuarter;  // x after 1.25 s of a 1 s tween from 0 to 10
    float end;
    // Expected OnStepComplete calls; a loop count of 0 still gives one.
    int steps;
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, EndWhereTheirTypeSaysAfterEveryLoop) {
    const LoopCase& c = GetParam();
    int steps = 0, completed = 0;
    Tween tween = Tween::MoveX(transform, 10, 1)
                      .SetEase(c.ease)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completed; });
    Frames(5, kQuarter);
    EXPECT_NEAR(transform.position().x, c.atOneAndAQuarter, 1e-4f);
    // Makes four frames per loop together with the five above: three loops take 5 + 7.
    Frames(4 * c.loops - 5, kQuarter);
    EXPECT_EQ(transform.position().x, c.end);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
    // Runs on past the end to show that a finished tween fires no more steps.
    Frames(4, kQuarter);
    EXPECT_EQ(steps, c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    TweenLoopTypes, TweenLoops,
    ::testing::Values(LoopCase{"Restart2", 2, LoopType::Restart, Ease::Linear, 2.5f, 10, 2},
                      LoopCase{"Restart3", 3, LoopType::Restart, Ease::InQuad, 0.625f, 10, 3},
                      LoopCase{"Yoyo2", 2, LoopType::Yoyo, Ease::Linear, 7.5f, 0, 2},
                      LoopCase{"Yoyo3", 3, LoopType::Yoyo, Ease::Linear, 7.5f, 10, 3},
                      // Backwards the ease runs in reverse: InQuad of 0.75 after a quarter back.
                      LoopCase{"YoyoEased", 2, LoopType::Yoyo, Ease::InQuad, 5.625f, 0, 2},
                      LoopCase{"Incremental3", 3, LoopType::Incremental, Ease::Linear, 12.5f, 30, 3},
                      LoopCase{"ZeroIsOne", 0, LoopType::Yoyo, Ease::Linear, 10, 10, 1}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return info.param.name; });

TEST_F(TweenTest, InfiniteLoopsNeverCompleteUntilKilled) {
    int steps = 0, completed = 0;
    Tween tween = Linear(Tween::MoveX(transform, 10, 1))
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completed; });
    // 10.25 s: ten loops are done and the eleventh, loop number 10, is even and so runs forwards,
    // a quarter of the way at 2.5.
    Frames(41, kQuarter);
    EXPECT_EQ(steps, 10);
    EXPECT_FLOAT_EQ(transform.position().x, 2.5f);
    // Has no effect, as an infinite loop has no end to jump to; the tween goes on playing.
    tween.Complete();
    EXPECT_TRUE(tween.IsPlaying());
    tween.Kill();
    Frames(2, kQuarter);
    EXPECT_FLOAT_EQ(transform.position().x, 2.5f);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, OneFrameSpanningSeveralLoopsCountsEachOfThem) {
    int steps = 0;
    Linear(Tween::MoveX(transform, 10, 0.05f)).SetLoops(3).OnStepComplete([&] { ++steps; });
    // One frame of 0.25 s passes all three loops, 0.15 s in total, and each must still be reported
    // separately.
    Frames(1, kQuarter);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(transform.position().x, 10.0f);
}

// ---- callbacks ----

TEST_F(TweenTest, OnUpdateRunsEveryFrameAndOnCompleteOnceWithTheEndValueShown) {
    int updates = 0;
    std::vector<float> seenAtComplete;
    Tween::MoveX(transform, 10, 1).OnUpdate([&] { ++updates; }).OnComplete([&] {
        // The end value is rendered before the callbacks fire, so this must read 10 and not the
        // value of the frame before.
        seenAtComplete.push_back(transform.position().x);
    });
    Frames(6, kQuarter);
    // Six frames run, but the tween is killed in the fourth and gets no further updates.
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(seenAtComplete, (std::vector<float>{10.0f}));
}

TEST_F(TweenTest, CompletionCallbackMayStartTheNextTweenOnTheSameTarget) {
    std::vector<std::string> journal;
    Linear(Tween::MoveX(transform, 10, 0.5f)).OnComplete([&] {
        journal.push_back("out");
        // Started while the system is stepping its list, so this tween waits for the next frame
        // and then reads 10 as its start value.
        Linear(Tween::MoveX(transform, 4, 0.5f)).OnComplete([&] { journal.push_back("back"); });
    });
    Frames(2, kQuarter);
    EXPECT_EQ(transform.position().x, 10.0f);
    Frames(1, kQuarter);
    // One frame into the second tween: halfway from 10 back to 4.
    EXPECT_FLOAT_EQ(transform.position().x, 7.0f);
    Frames(1, kQuarter);
    EXPECT_EQ(transform.position().x, 4.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"out", "back"}));
}

TEST_F(TweenTest, CallbacksMayKillTweensAndStartManyWithoutDisturbingTheFrame) {
    GameObject* other = GameObject::Create("Other");
    Tween later;
    std::vector<Tween> spawned;
    Tween self;
    // The handles are declared first and captured by reference, so the callback sees the values
    // assigned after it was created.
    self = Tween::MoveX(transform, 10, 1).OnUpdate([&] {
        later.Kill();
        self.Kill();
        // Enough additions to make the system's vector reallocate while it is being walked.
        for (int i = 0; i < 100; ++i) spawned.push_back(Tween::MoveY(transform, 1, 1));
    });
    // Made after the one that kills it, so it is due later in the same frame.
    later = Linear(Tween::MoveX(other->transform(), 10, 1));
    Frames(1, kQuarter);
    // Killed before its turn came, so it never took a step, although it was already listed when
    // the frame began.
    EXPECT_EQ(other->transform().position().x, 0.0f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(spawned.size(), 100u);
    Frames(1, kQuarter);
    // Still 100, so the killed tween's OnUpdate did not run a second time.
    EXPECT_EQ(spawned.size(), 100u);
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 100);
}

TEST_F(TweenTest, CallbackKillingItsOwnTweenEndsIt) {
    int completed = 0;
    Tween tween;
    // The kill comes from the first loop's step callback, which must stop the rest of that step as
    // well as the two loops to come.
    tween = Tween::MoveX(transform, 10, 1).SetLoops(3).OnStepComplete([&] { tween.Kill(); }).OnComplete([&] {
        ++completed;
    });
    // Time enough for all three loops, so a tween that survived the kill would have completed.
    Frames(12, kQuarter);
    EXPECT_EQ(transform.position().x, 10.0f);
    EXPECT_EQ(completed, 0);
}

// ---- playback control ----

TEST_F(TweenTest, PauseFreezesAndPlayResumes) {
    Tween tween = Linear(Tween::MoveX(transform, 10, 1));
    Frames(1, kQuarter);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    // Paused frames do not count towards elapsed time, so one more frame after Play reaches 0.5 s
    // and not 1.25 s.
    Frames(3, kQuarter);
    EXPECT_FLOAT_EQ(transform.position().x, 2.5f);
    tween.Play();
    EXPECT_TRUE(tween.IsPlaying());
    Frames(1, kQuarter);
    EXPECT_FLOAT_EQ(transform.position().x, 5.0f);
}

TEST_F(TweenTest, RestartReturnsToTheStartValueAndWaitsOutTheDelayAgain) {
    int completed = 0;
    Tween tween = Linear(Tween::MoveX(transform, 10, 1)).SetDelay(0.5f).OnComplete([&] { ++completed; });
    // Two frames of delay, then two of movement: 0.5 s of a one-second tween.
    Frames(4, kQuarter);
    EXPECT_FLOAT_EQ(transform.position().x, 5.0f);
    tween.Restart();
    // Restart shows the start value immediately, without waiting for a frame.
    EXPECT_EQ(transform.position().x, 0.0f);
    Frames(2, kQuarter);
    EXPECT_EQ(transform.position().x, 0.0f);
    // The two frames above used up the renewed delay, so these four make the full second.
    Frames(4, kQuarter);
    EXPECT_EQ(transform.position().x, 10.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CompleteJumpsToTheEndOfTheLastLoop) {
    std::vector<std::string> journal;
    Tween tween = Tween::MoveX(transform, 10, 1)
                      .SetLoops(2, LoopType::Yoyo)
                      .OnStepComplete([&] { journal.push_back("step"); })
                      .OnComplete([&] { journal.push_back("complete"); });
    Frames(1, kQuarter);
    tween.Complete();
    // The second yoyo loop runs backwards, so the end of the whole tween is the start value.
    EXPECT_EQ(transform.position().x, 0.0f);
    // No loop had finished after 0.25 s, so the jump reports both of them and then the completion,
    // in that order.
    EXPECT_EQ(journal, (std::vector<std::string>{"step", "step", "complete"}));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillStopsWhereItIsUnlessAskedToComplete) {
    GameObject* other = GameObject::Create("Other");
    int completed = 0;
    Tween stopped = Linear(Tween::MoveX(transform, 10, 1)).OnComplete([&] { ++completed; });
    Tween finished = Linear(Tween::MoveX(other->transform(), 10, 1)).OnComplete([&] { ++completed; });
    Frames(1, kQuarter);
    stopped.Kill();
    // Completes first, which shows 10 and fires OnComplete, and then kills.
    finished.Kill(true);
    Frames(4, kQuarter);
    EXPECT_FLOAT_EQ(transform.position().x, 2.5f);
    EXPECT_EQ(other->transform().position().x, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(stopped.IsActive());
    EXPECT_FALSE(finished.IsActive());
}

TEST_F(TweenTest, WithoutAutoKillAFinishedTweenStaysAndCanBeReplayed) {
    int completed = 0;
    Tween tween = Linear(Tween::MoveX(transform, 10, 1)).SetAutoKill(false).OnComplete([&] { ++completed; });
    Frames(6, kQuarter);
    // Finished but still held by the system, so the handle stays active although nothing is
    // playing.
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    // Also clears the completed state; without that, Goto would ignore every later forward step.
    tween.Restart();
    Frames(2, kQuarter);
    EXPECT_FLOAT_EQ(transform.position().x, 5.0f);
    Frames(2, kQuarter);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, StaleAndEmptyHandlesDoNothing) {
    Tween empty;
    Tween done = Tween::MoveX(transform, 10, 0.25f);
    // One frame is the tween's whole duration, so the system drops it and the handle is left
    // stale.
    Frames(1, kQuarter);
    for (const Tween& handle : {empty, done}) {
        EXPECT_FALSE(handle.IsActive());
        EXPECT_FALSE(handle.IsPlaying());
        // Each call returns a handle even when nothing is behind it, so the whole chain can be
        // run.
        handle.SetEase(Ease::InBack)
            .SetLoops(3)
            .SetDelay(1)
            .OnComplete([] { FAIL(); })
            .Restart()
            .Play()
            .Complete();
        handle.Kill(true);
    }
    // Two seconds would cover the 1 s delay and three 0.25 s loops, had any of those settings
    // taken hold.
    Frames(8, kQuarter);
    EXPECT_EQ(transform.position().x, 10.0f);
}

// ---- targets ----

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweensAndCountsThem) {
    Gauge& g = gauge();
    GameObject* other = GameObject::Create("Other");
    int completed = 0;
    Tween::MoveX(transform, 10, 1);
    Tween::Scale(transform, 2.0f, 1).OnComplete([&] { ++completed; });
    Tween untouched = Tween::MoveX(other->transform(), 10, 1);
    Tween::Float(
        g, [&] { return g.fill; }, [&](float v) { g.fill = v; }, 1, 1);
    Frames(1, kQuarter);
    // Both transform tweens are counted and jump to their ends, but only the scale one has a
    // callback, hence one completion.
    EXPECT_EQ(Tween::Kill(transform, true), 2);
    EXPECT_EQ(transform.position().x, 10.0f);
    EXPECT_EQ(completed, 1);
    // Killed entries remain in the list until the next frame's sweep, and must not be counted
    // again.
    EXPECT_EQ(Tween::Kill(transform), 0);
    // The object is not its transform, nor its component.
    EXPECT_EQ(Tween::Kill(*other), 0);
    EXPECT_EQ(Tween::Kill(g), 1);
    EXPECT_TRUE(untouched.IsActive());
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenQuietly) {
    Gauge& g = gauge();
    int calls = 0;
    Tween move = Tween::MoveX(transform, 10, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    Tween fill = Tween::Float(
                     g, [&] { return g.fill; }, [&](float v) { g.fill = v; }, 1, 1)
                     .OnComplete([&] { ++calls; });
    Frames(1, kQuarter);
    Destroy(object);
    // Destroys only the component, not its game object, so this tween has to end by the
    // component's own lifeline.
    Destroy(&g);
    Frames(1, kQuarter);  // destruction takes effect at the end of this frame
    // Updates made before the destruction are legitimate, so counting starts afresh here.
    calls = 0;
    Frames(6, kQuarter);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fill.IsActive());
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0);
}

TEST_F(TweenTest, PausedTweenOfADestroyedTargetIsDroppedToo) {
    // The system checks targets before it looks at the playing flag; the other way round, a paused
    // tween would outlive its target in the list.
    Tween tween = Tween::MoveX(transform, 10, 1).Pause();
    Destroy(object);
    Frames(2, kQuarter);
    EXPECT_FALSE(tween.IsActive());
}

// ---- time ----

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScaleAndScaledOnesFollowIt) {
    GameObject* scaled = GameObject::Create("Scaled");
    // The delay runs on unscaled time as well.
    Linear(Tween::MoveX(transform, 10, 1)).SetUpdate(true).SetDelay(0.25f);
    Linear(Tween::MoveX(scaled->transform(), 10, 1));
    Time::SetTimeScale(0.5f);
    Frames(2, kQuarter);
    // Two frames at half speed add up to 0.25 s of scaled time.
    EXPECT_FLOAT_EQ(scaled->transform().position().x, 2.5f);
    Time::SetTimeScale(0.0f);
    Frames(2, kQuarter);
    // Four unscaled frames make 1 s; 0.25 s of it goes to the delay, leaving 0.75 s of movement
    // even while scaled time stands still.
    EXPECT_FLOAT_EQ(transform.position().x, 7.5f);
    EXPECT_FLOAT_EQ(scaled->transform().position().x, 2.5f);
}

TEST(TweenDeterminism, SameFramesGiveTheSameValues) {
    auto run = [] {
        // Each run gets a runtime of its own, so nothing carries over from the first to the
        // second.
        Runtime again;
        GameObject* go = GameObject::Create("Runner");
        std::vector<float> trace;
        Tween::Move(go->transform(), {3, 7, 0}, 0.7f)
            .SetEase(Ease::InOutBack)
            .SetLoops(3, LoopType::Yoyo)
            .OnUpdate([&] { trace.push_back(go->transform().position().x + go->transform().position().y); });
        // 150 frames make 2.5 s, longer than the three loops of 0.7 s, so the trace covers the
        // tween to its end.
        for (int i = 0; i < 150; ++i) again.Frame(1 / 60.f);
        return trace;
    };
    std::vector<float> first = run();
    // Keeps two empty or very short traces from passing as equal; 2.1 s at 60 frames a second
    // gives about 126 entries.
    EXPECT_GT(first.size(), 100u);
    // Compares the floats exactly, because the same steps must give identical values and not
    // merely close ones.
    EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace engine
