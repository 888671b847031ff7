/*
 * Plays whole sequences through the runtime in fixed quarter-second frames and checks positions
 * and callback order at chosen frames. The fixture supplies two objects to move and a journal in
 * which callbacks record their name and frame, so one comparison covers both order and timing.
 * Moves are linear, which lets expected positions be worked out by hand.
 */
#include "engine/tween/sequence.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_system.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

// Quarter-second frames: a one-second tween is four of them, so every key lands on a frame.
constexpr float kQuarter = 0.25f;

// The runtime belongs to the base class, so it exists before the member initialisers below create
// their objects.
class SequenceTest : public RuntimeTest {
protected:
    // Also counts the frames, for the journal.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Frame(kQuarter);
            ++frame;
        }
    }
    // A linear move along x, one second unless told.
    Tween MoveX(Transform& t, float to, float duration = 1) {
        return Tween::MoveX(t, to, duration).SetEase(Ease::Linear);
    }
    // Records "name@frame" into the journal.
    std::function<void()> Note(std::string name) {
        // frame is raised only after runtime.Frame returns, so a callback running inside the first
        // frame sees 0 and records 1. One fired between frames gets the number of the next frame.
        return [this, name] { journal.push_back(name + "@" + std::to_string(frame + 1)); };
    }
    float x() const { return transform.position().x; }

    GameObject* object = GameObject::Create("Target");
    // Bound from object, which therefore has to be declared first.
    Transform& transform = object->transform();
    GameObject* other = GameObject::Create("Other");
    std::vector<std::string> journal;
    int frame = 0;
};

// The second move reads its start only at 1 s, so it runs from 10 to 6 and stands at 8 halfway.
// Had it read its start when created, it would run from 0.
TEST_F(SequenceTest, AppendedTweensPlayInTurnEachFromWhereTheLastEnded) {
    Sequence::Create().Append(MoveX(transform, 10)).Append(MoveX(transform, 6));
    Frames(2);
    EXPECT_FLOAT_EQ(x(), 5);
    Frames(2);
    EXPECT_EQ(x(), 10);
    Frames(2);
    EXPECT_FLOAT_EQ(x(), 8);
    Frames(2);
    EXPECT_EQ(x(), 6);
}

// The second move and the joined scale both start at 1 s; at 1.25 s they show 10 to 0 a quarter
// done and 1 to 3 half done. Insert comes last because it also moves the point that Join refers
// to.
TEST_F(SequenceTest, JoinRunsBesideTheLastAppendedAndInsertAtItsTime) {
    Sequence::Create()
        .Append(MoveX(transform, 10))
        .Append(MoveX(transform, 0))
        .Join(Tween::Scale(transform, 3.0f, 0.5f).SetEase(Ease::Linear))
        .Insert(0.5f, MoveX(other->transform(), 4, 0.5f));
    Frames(1);
    EXPECT_EQ(other->transform().position().x, 0);
    Frames(2);
    EXPECT_FLOAT_EQ(other->transform().position().x, 2);
    Frames(2);
    EXPECT_FLOAT_EQ(x(), 7.5f);
    EXPECT_FLOAT_EQ(transform.localScale().x, 2);
}

// Before the prepend the last move is placed at 1 s, waits 0.25 s and ends at 1.75 s. The extra
// 0.5 s makes that 2.25 s, frame 9. At equal times the order of adding decides, so "moved"
// precedes "between".
TEST_F(SequenceTest, IntervalsCallbacksAndCompletionsComeInOrder) {
    Sequence::Create()
        .InsertCallback(0, Note("start"))
        .Append(MoveX(transform, 10, 0.5f).OnComplete(Note("moved")))
        .AppendCallback(Note("between"))
        .AppendInterval(0.5f)
        .AppendCallback(Note("after interval"))
        .Append(MoveX(transform, 0, 0.5f).SetDelay(0.25f).OnComplete(Note("back")))
        .PrependInterval(0.5f)
        .OnComplete(Note("done"));
    Frames(12);
    // The prepended interval pushes everything placed before it later, the callback at 0 too.
    EXPECT_EQ(journal, (std::vector<std::string>{"start@2", "moved@4", "between@4", "after interval@6",
                                                 "back@9", "done@9"}));
}

// A callback at time 0 is not skipped although the first rendered position is already 0.25 s.
TEST_F(SequenceTest, CallbackAtTheStartFiresOnTheFirstFrame) {
    Sequence::Create().AppendCallback(Note("first")).Append(MoveX(transform, 10));
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first@1"}));
}

struct SequenceLoopCase {
    const char* name;
    LoopType type;
    float atTwoAndAHalf;  // x after 2.5 s of a 2 s sequence: 0 → 10 → 4
    float end;
};

// WithParamInterface adds the parameter to the existing fixture, so its helpers stay usable.
class SequenceLoops : public SequenceTest, public ::testing::WithParamInterface<SequenceLoopCase> {};

// Loops last 8 frames, with the callback in the middle, so it is passed at frames 4, 12 and 20 in
// either direction. Frame 10 lies 0.5 s into the second loop: Restart shows 5, halfway from 0 to
// 10, and Yoyo shows 7, halfway from 4 back to 10. The third loop runs forward in both cases and
// ends at 4.
TEST_P(SequenceLoops, ReplayTheirChildrenAndCallbacksEveryLoop) {
    const SequenceLoopCase& c = GetParam();
    int steps = 0;
    Sequence::Create()
        .Append(MoveX(transform, 10))
        .AppendCallback(Note("middle"))
        .Append(MoveX(transform, 4))
        .SetLoops(3, c.type)
        .OnStepComplete([&] { ++steps; });
    Frames(10);
    EXPECT_FLOAT_EQ(x(), c.atTwoAndAHalf);
    Frames(14);
    EXPECT_EQ(x(), c.end);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"middle@4", "middle@12", "middle@20"}));
}

INSTANTIATE_TEST_SUITE_P(SequenceLoopTypes, SequenceLoops,
                         ::testing::Values(
                             // The second loop starts again from 0.
                             SequenceLoopCase{"Restart", LoopType::Restart, 5, 4},
                             // The second loop plays back: from 4 towards 10.
                             SequenceLoopCase{"Yoyo", LoopType::Yoyo, 7, 4}),
                         [](const ::testing::TestParamInfo<SequenceLoopCase>& info) {
                             return info.param.name;
                         });

// Starting from 2 rather than 0 shows that the value read at the start is restored, not a default.
TEST_F(SequenceTest, YoyoSequenceOfTwoLoopsEndsWhereItStarted) {
    transform.setPosition({2, 0, 0});
    Sequence::Create().Append(MoveX(transform, 10)).Append(MoveX(transform, 4)).SetLoops(2, LoopType::Yoyo);
    Frames(16);
    EXPECT_EQ(x(), 2);
}

// The inner sequence starts at 1 s, so after two frames its target has not moved, though it was
// created as a sequence of its own. Both end on frame 8, the inner callback first.
TEST_F(SequenceTest, NestedSequencePlaysInItsPlace) {
    Sequence inner = Sequence::Create().Append(MoveX(other->transform(), 4)).AppendCallback(Note("inner"));
    Sequence::Create().Append(MoveX(transform, 10)).Append(inner).OnComplete(Note("outer"));
    Frames(2);
    EXPECT_EQ(other->transform().position().x, 0);
    Frames(4);
    EXPECT_FLOAT_EQ(other->transform().position().x, 2);
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner@8", "outer@8"}));
}

// Complete is called between frames 1 and 2, hence the "@2" on each entry. The second move still
// has to start and finish within that call for x to reach 3.
TEST_F(SequenceTest, CompleteRunsEveryRemainingCallbackInOrder) {
    Sequence sequence = Sequence::Create()
                            .Append(MoveX(transform, 10).OnComplete(Note("a")))
                            .AppendCallback(Note("cb"))
                            .Append(MoveX(transform, 3).OnComplete(Note("b")))
                            .OnComplete(Note("done"));
    Frames(1);
    sequence.Complete();
    EXPECT_EQ(x(), 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"a@2", "cb@2", "b@2", "done@2"}));
    EXPECT_FALSE(sequence.IsActive());
}

// x is 7 at 1.5 s and returns to 0 within Restart itself, before another frame runs. The next two
// frames show that it is playing again.
TEST_F(SequenceTest, RestartReturnsChildrenToTheirStartValues) {
    Sequence sequence = Sequence::Create().Append(MoveX(transform, 10)).Append(MoveX(transform, 4));
    Frames(6);
    sequence.Restart();
    EXPECT_EQ(x(), 0);
    Frames(2);
    EXPECT_FLOAT_EQ(x(), 5);
}

// The killed target's move has not started yet, but it still takes the sequence along. The count
// is 1 for the whole sequence, and the other object stays where frame 1 left it, a quarter of the
// way to 4.
TEST_F(SequenceTest, KillByTargetTakesTheWholeSequence) {
    int calls = 0;
    Sequence sequence = Sequence::Create()
                            .Append(MoveX(other->transform(), 4))
                            .Append(MoveX(transform, 10))
                            .AppendCallback([&] { ++calls; })
                            .OnComplete([&] { ++calls; });
    Frames(1);
    EXPECT_EQ(Tween::Kill(transform), 1);
    Frames(12);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(x(), 0);
    EXPECT_FLOAT_EQ(other->transform().position().x, 1);
    EXPECT_EQ(calls, 0);
}

// x is 2.5 when Destroy is called; the expected 5 means the sequence gets one more frame before it
// stops. With endless loops it could not have ended by finishing, and the active count shows that
// no child is left behind.
TEST_F(SequenceTest, DestroyedTargetStopsTheSequenceQuietly) {
    int calls = 0;
    Sequence sequence = Sequence::Create()
                            .Append(MoveX(transform, 10))
                            .Append(MoveX(other->transform(), 4))
                            .AppendCallback([&] { ++calls; })
                            .OnComplete([&] { ++calls; })
                            .SetLoops(-1);
    Frames(1);
    Destroy(other);
    Frames(12);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FLOAT_EQ(x(), 5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0);
}

// The two logged lines come from adding child to a second sequence and first to itself. Kill and
// Pause on the nested child are ignored without a log line, and its IsPlaying follows the
// sequence.
TEST_F(SequenceTest, ChildIsDrivenOnlyByItsSequence) {
    LogCapture log;
    Tween child = MoveX(transform, 10);
    Sequence first = Sequence::Create().Append(child);
    Sequence second = Sequence::Create().Append(child);
    first.Append(first);
    child.Kill();
    child.Pause();
    Frames(2);
    EXPECT_FLOAT_EQ(x(), 5);
    EXPECT_TRUE(child.IsPlaying());
    first.Pause();
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_EQ(log.lines().size(), 2u);
}

// The setting is made on the sequence alone and has to carry its children: at 1.5 s the first move
// is done and the second is halfway.
TEST_F(SequenceTest, UnscaledSequenceRunsWhileTheGameIsPaused) {
    Sequence::Create().Append(MoveX(transform, 10)).Append(MoveX(other->transform(), 4)).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(6);
    EXPECT_EQ(x(), 10);
    EXPECT_FLOAT_EQ(other->transform().position().x, 2);
}

// The lambda captures the variable by reference and reads it only when fired, by which time it
// holds the finished handle. The kill must stop the pass at once, so the move back to 0 never
// starts, while the new tween runs on independently.
TEST_F(SequenceTest, CallbackMayStartATweenAndKillItsOwnSequence) {
    Sequence sequence;
    sequence = Sequence::Create()
                   .Append(MoveX(transform, 10, 0.5f))
                   .AppendCallback([&] {
                       sequence.Kill();
                       MoveX(other->transform(), 4, 0.5f);
                   })
                   .Append(MoveX(transform, 0))
                   .OnComplete(Note("never"));
    Frames(6);
    EXPECT_EQ(x(), 10);
    EXPECT_EQ(other->transform().position().x, 4);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace engine
