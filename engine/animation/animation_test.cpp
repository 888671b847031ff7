/*
 * Drives animations through frames of chosen lengths and checks which events fired, where the
 * timeline stands and how the objects are posed. A journal component on the animated object
 * records event names and can run a handler in the middle of a frame, which is how pausing and
 * taking over are exercised. Table-driven tests build a fresh object for each case and destroy it
 * at the end, except where one animation is moved through several times.
 */
#include "engine/animation/animation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_color_target.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

using Names = std::vector<std::string>;

class Journal : public Behaviour, public AnimationEventReceiver {
public:
    void OnAnimationEvent(const AnimationEvent& event) override {
        fired.push_back(event.functionName);
        // The name is recorded before the handler runs, so an event whose handler pauses or takes
        // over still appears in the list.
        if (onEvent) onEvent(event);
    }
    Names fired;
    std::function<void(const AnimationEvent&)> onEvent;
};

class Tint : public Behaviour, public AnimationColorTarget {
public:
    void SetAnimatedColor(Color c) override { color = c; }
    // Starts white, so a colour that differs from white must have come from the animation.
    Color color = Color::white();
};

// Event times fall between the frame boundaries the tests use, so no case hangs on rounding.
std::shared_ptr<AnimationClip> Timeline(WrapMode mode = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>("Timeline");
    clip->setWrapMode(mode);
    // Without an explicit length the clip would end at its last event, 0.89. At 1.0 there is a
    // stretch after D, and seconds equal normalized time.
    clip->setLength(1.0f);
    for (auto [time, name] :
         {std::pair{0.0f, "Start"}, {0.13f, "A"}, {0.37f, "B"}, {0.61f, "C"}, {0.89f, "D"}}) {
        clip->AddEvent(time, name);
    }
    return clip;
}

class AnimationTest : public RuntimeTest {
protected:
    // Some tests run frames of up to 5 seconds; the high limit lets such a delta through whole.
    void SetUp() override { Time::SetMaximumDeltaTime(100.0f); }

    // Points journal at the new object's recorder, so expectations after a call concern the latest
    // object only. Automatic play is turned off so that each test chooses when to start and can
    // set the speed first.
    Animation* Make(std::shared_ptr<AnimationClip> clip, const char* name = "Effect") {
        GameObject* go = GameObject::Create(name);
        journal = go->AddComponent<Journal>();
        auto* animation = go->AddComponent<Animation>();
        animation->setPlayAutomatically(false);
        animation->AddClip(std::move(clip));
        return animation;
    }

    Journal* journal = nullptr;
};

TEST_F(AnimationTest, EveryEventFiresOnceInOrderHoweverTheFramesFall) {
    struct Case {
        float delta;
        float speed;
    };
    const Case cases[] = {{1 / 60.f, 1}, {1 / 10.f, 1},    {0.3f, 1},        {5.0f, 1},   {1 / 60.f, 2},
                          {1 / 10.f, 2}, {1 / 60.f, 0.5f}, {1 / 10.f, 0.5f}, {5.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "delta " << c.delta << " speed " << c.speed);
        Animation* animation = Make(Timeline());
        animation->setSpeed(c.speed);
        animation->Play();
        // Covers at least 1.5 seconds of clip time, past the clip's 1 second, plus two spare
        // frames that would expose an event firing after the end. A delta of 5 at speed 1 gives
        // ceil(0.3) + 2 = 3 frames.
        Frames(static_cast<int>(std::ceil(1.5f / (c.delta * c.speed))) + 2, c.delta);
        EXPECT_EQ(journal->fired, (Names{"Start", "A", "B", "C", "D"}));
        EXPECT_FALSE(animation->isPlaying());
        Destroy(&animation->gameObject());
        runtime.Frame(0);
    }
}

TEST_F(AnimationTest, EventsFireWhenTheClipReachesThemAtItsSpeed) {
    struct Case {
        float delta;
        float speed;
        int frames;
        Names fired;
    };
    // Clip time is delta * speed * frames: 0.1 * 2 * 3 = 0.6 passes B at 0.37 but stops short of C
    // at 0.61. Half speed reaches 0.1 after two frames and 0.15 after three, on either side of A
    // at 0.13. At speed 0 or below not even Start fires, though it sits at time 0.
    const Case cases[] = {
        {1 / 10.f, 1, 3, {"Start", "A"}},
        {1 / 10.f, 2, 3, {"Start", "A", "B"}},
        {1 / 10.f, 0.5f, 2, {"Start"}},
        {1 / 10.f, 0.5f, 3, {"Start", "A"}},
        {0.25f, 2, 1, {"Start", "A", "B"}},
        {0.25f, 2, 2, {"Start", "A", "B", "C", "D"}},
        {1 / 60.f, 0, 600, {}},
        {1 / 60.f, -1, 60, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "delta " << c.delta << " speed " << c.speed);
        Animation* animation = Make(Timeline());
        animation->setSpeed(c.speed);
        animation->Play();
        Frames(c.frames, c.delta);
        EXPECT_EQ(journal->fired, c.fired);
        // The expected time is clamped at 0 because a negative speed pauses instead of running
        // backwards.
        EXPECT_NEAR(animation->time(), std::max(c.delta * c.speed, 0.0f) * static_cast<float>(c.frames),
                    1e-4f);
        Destroy(&animation->gameObject());
        runtime.Frame(0);
    }
}

TEST_F(AnimationTest, PausingAndResumingFiresNothingTwice) {
    Animation* animation = Make(Timeline());
    animation->Play();
    // Four frames bring the clip to 0.4, just past B at 0.37, so a resume that looked back at all
    // would fire B again.
    Frames(4, 0.1f);
    animation->setSpeed(0);
    Frames(50, 0.1f);
    EXPECT_EQ(journal->fired, (Names{"Start", "A", "B"}));
    EXPECT_NEAR(animation->time(), 0.4f, 1e-5f);
    animation->setSpeed(1);
    // Ten more frames from 0.4 run past the end, so C and D must both appear.
    Frames(10, 0.1f);
    EXPECT_EQ(journal->fired, (Names{"Start", "A", "B", "C", "D"}));
}

TEST_F(AnimationTest, HandlerThatPausesHoldsTheAnimationAtItsEvent) {
    auto clip = Timeline();
    clip->AddPositionKey(0, {0, 0, 0});
    clip->AddPositionKey(1, {10, 0, 0});
    Animation* animation = Make(clip);
    journal->onEvent = [&](const AnimationEvent& e) {
        if (e.functionName == "B") animation->setSpeed(0);
    };
    animation->Play();
    // One frame long enough to cross the whole clip. The handler pauses it at B, so time must stay
    // at 0.37 and the pose at 0.37 * 10 = 3.7, not at the end of the clip.
    runtime.Frame(5.0f);
    EXPECT_EQ(journal->fired, (Names{"Start", "A", "B"}));
    EXPECT_FLOAT_EQ(animation->time(), 0.37f);
    EXPECT_NEAR(animation->transform().localPosition().x, 3.7f, 1e-4f);
    // Paused still counts as playing; only the speed is 0.
    EXPECT_TRUE(animation->isPlaying());
    Frames(30);
    EXPECT_EQ(journal->fired.size(), 3u);

    animation->setSpeed(1);
    runtime.Frame(5.0f);
    EXPECT_EQ(journal->fired, (Names{"Start", "A", "B", "C", "D"}));
}

TEST_F(AnimationTest, HandlerThatTakesOverEndsTheFramesEvents) {
    auto other = std::make_shared<AnimationClip>("Other");
    // With no keys and no set length, this clip is 0.2 seconds long and its event lies exactly at
    // its end.
    other->AddEvent(0.2f, "Other");
    struct Case {
        const char* label;
        std::function<void(Animation&)> takeOver;
        Names fired;
    };
    // The first 0.3 frame reaches A, where the handler takes over; the second shows where the
    // timeline went. Replaying the same clip fires Start and A again but not B at 0.37, so the
    // rest of the first frame is not carried into the new run. Setting 0.8 skips B and C, and the
    // next 0.3 crosses D at 0.89.
    const Case cases[] = {
        {"play another clip", [](Animation& a) { a.Play("Other"); }, {"Start", "A", "Other"}},
        {"play the same clip", [](Animation& a) { a.Play("Timeline"); }, {"Start", "A", "Start", "A"}},
        {"stop", [](Animation& a) { a.Stop(); }, {"Start", "A"}},
        {"set the time", [](Animation& a) { a.setTime(0.8f); }, {"Start", "A", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Animation* animation = Make(Timeline());
        animation->AddClip(other);
        bool tookOver = false;
        journal->onEvent = [&](const AnimationEvent& e) {
            // Takes over once only, since the restarted clip reaches A a second time.
            if (e.functionName == "A" && !tookOver) {
                tookOver = true;
                c.takeOver(*animation);
            }
        };
        animation->Play();
        runtime.Frame(0.3f);
        runtime.Frame(0.3f);
        EXPECT_EQ(journal->fired, c.fired);
        Destroy(&animation->gameObject());
        runtime.Frame(0);
    }
}

TEST_F(AnimationTest, LoopFiresItsEventsAgainEachTimeRound) {
    // Each delta adds up to 3.2 seconds, in 192, 32 or 1 frames. That is three full passes and 0.2
    // of a fourth, so Begin fires four times and Middle three, even when a single frame covers
    // them all.
    for (float delta : {1 / 60.f, 1 / 10.f, 3.2f}) {
        SCOPED_TRACE(delta);
        auto clip = std::make_shared<AnimationClip>("Pulse");
        clip->setWrapMode(WrapMode::Loop);
        clip->setLength(1.0f);
        clip->AddEvent(0.0f, "Begin");
        clip->AddEvent(0.55f, "Middle");
        Animation* animation = Make(clip);
        animation->Play();
        // Rounds to the nearest count because the float quotient may fall just below a whole
        // number.
        Frames(static_cast<int>(std::lround(3.2f / delta)), delta);
        EXPECT_EQ(journal->fired, (Names{"Begin", "Middle", "Begin", "Middle", "Begin", "Middle", "Begin"}));
        EXPECT_NEAR(animation->normalizedTime(), 3.2f, 1e-3f);
        Destroy(&animation->gameObject());
        runtime.Frame(0);
    }
}

TEST_F(AnimationTest, TracksInterpolateBetweenKeysAndHoldBeyondThem) {
    auto clip = std::make_shared<AnimationClip>("Move");
    clip->AddPositionKey(0.0f, {0, 0, 0});
    clip->AddPositionKey(1.0f, {10, -4, 0});
    // The scale keys are added latest first, to check that the track sorts them.
    clip->AddScaleKey(0.5f, {2, 2, 1});
    clip->AddScaleKey(0.25f, {1, 1, 1});
    clip->AddRotationKey(0.0f, 0.0f);
    clip->AddRotationKey(2.0f, 720.0f);
    clip->AddColorKey(0.0f, Color::white());
    clip->AddColorKey(1.0f, {0, 0, 1, 0});
    struct Case {
        float time;
        Vector3 position;
        Vector3 scale;
        float rotation;
        Color color;
    };
    // At 0.375 the scale is half-way between its keys at 0.25 and 0.5, hence 1.5, while rotation
    // has covered 0.375 / 2 of 720 degrees, hence 135. The last case lies beyond the clip's 2
    // seconds and expects the final values.
    const Case cases[] = {
        {0.0f, {0, 0, 0}, {1, 1, 1}, 0, {1, 1, 1, 1}},
        {0.25f, {2.5f, -1, 0}, {1, 1, 1}, 90, {0.75f, 0.75f, 1, 0.75f}},
        {0.375f, {3.75f, -1.5f, 0}, {1.5f, 1.5f, 1}, 135, {0.625f, 0.625f, 1, 0.625f}},
        {1.0f, {10, -4, 0}, {2, 2, 1}, 360, {0, 0, 1, 0}},
        {1.5f, {10, -4, 0}, {2, 2, 1}, 540, {0, 0, 1, 0}},
        {3.0f, {10, -4, 0}, {2, 2, 1}, 720, {0, 0, 1, 0}},
    };
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    Animation* animation = Make(clip);
    auto* tint = animation->gameObject().AddComponent<Tint>();
    animation->Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // No frame runs in this loop, so setTime itself has to pose the object.
        animation->setTime(c.time);
        Transform& t = animation->transform();
        EXPECT_NEAR(Vector3::Distance(t.localPosition(), c.position), 0, 1e-4f) << t.localPosition();
        EXPECT_NEAR(Vector3::Distance(t.localScale(), c.scale), 0, 1e-4f) << t.localScale();
        EXPECT_NEAR(t.localRotation(), c.rotation, 1e-3f);
        // Green is not checked: it runs from 1 to 0 exactly as red does.
        EXPECT_NEAR(tint->color.r, c.color.r, 1e-5f);
        EXPECT_NEAR(tint->color.b, c.color.b, 1e-5f);
        EXPECT_NEAR(tint->color.a, c.color.a, 1e-5f);
    }
}

TEST_F(AnimationTest, FramesPoseTheObjectsAtTheirPaths) {
    auto clip = std::make_shared<AnimationClip>("Stars");
    clip->AddScaleKey(0.0f, {0, 0, 1}, "Panel/Star");
    clip->AddScaleKey(1.0f, {1, 1, 1}, "Panel/Star");
    clip->AddPositionKey(0.0f, {0, 0, 0}, "Missing");
    Animation* animation = Make(clip, "Root");
    GameObject* panel = GameObject::Create("Panel", &animation->transform());
    GameObject* star = GameObject::Create("Star", &panel->transform());
    LogCapture log;
    animation->Play();
    // The track for the absent child is reported once, by Play, before a frame has run.
    EXPECT_EQ(log.lines().size(), 1u);
    Frames(4, 0.1f);
    EXPECT_NEAR(star->transform().localScale().x, 0.4f, 1e-4f);
    // The scale track belongs to the child path, so the root's own scale must stay untouched.
    EXPECT_EQ(animation->transform().localScale(), Vector3::one());
}

TEST_F(AnimationTest, WrapModeDecidesWhatHappensAfterTheEnd) {
    struct Case {
        WrapMode mode;
        bool playing;
        float x;
        float normalizedTime;
    };
    // Ten frames of 0.25 make 2.5 seconds on a clip whose last key gives it a length of 1. Once
    // stops at 1.0; Loop is half-way through its third pass, at x = 5; ClampForever stays at x =
    // 10 while its time runs on.
    const Case cases[] = {
        {WrapMode::Once, false, 10, 1.0f},
        {WrapMode::Loop, true, 5, 2.5f},
        {WrapMode::ClampForever, true, 10, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto clip = std::make_shared<AnimationClip>("Slide");
        clip->setWrapMode(c.mode);
        clip->AddPositionKey(0, {0, 0, 0});
        clip->AddPositionKey(1, {10, 0, 0});
        Animation* animation = Make(clip);
        animation->Play();
        Frames(10, 0.25f);
        EXPECT_EQ(animation->isPlaying(), c.playing);
        EXPECT_NEAR(animation->transform().localPosition().x, c.x, 1e-4f);
        EXPECT_NEAR(animation->normalizedTime(), c.normalizedTime, 1e-4f);
        Destroy(&animation->gameObject());
        runtime.Frame(0);
    }
}

TEST_F(AnimationTest, RealTimeAnimationsIgnoreTheTimeScale) {
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled);
        Animation* animation = Make(Timeline());
        animation->setUnscaledTime(unscaled);
        animation->Play();
        Time::SetTimeScale(0.0f);
        Frames(5, 0.1f);
        EXPECT_NEAR(animation->time(), unscaled ? 0.5f : 0.0f, 1e-5f);
        // The time scale is not tied to the animation, so it is put back before the next case.
        Time::SetTimeScale(1.0f);
        Destroy(&animation->gameObject());
        runtime.Frame(0);
    }
}

TEST_F(AnimationTest, PlaysItsDefaultClipWhenEnabledAndStandsStillWhileDisabled) {
    GameObject* go = GameObject::Create("Effect");
    journal = go->AddComponent<Journal>();
    // Make is not used because it turns automatic play off. The clip is added inside the build,
    // and the animation must be playing once the build ends, with no call to Play.
    runtime.BeginBuild();
    auto* animation = go->AddComponent<Animation>();
    animation->AddClip(Timeline());
    runtime.EndBuild();
    EXPECT_TRUE(animation->IsPlaying("Timeline"));
    Frames(1, 0.2f);
    animation->setEnabled(false);
    // A full second passes while disabled, enough to reach B, C and D if time still ran.
    Frames(5, 0.2f);
    EXPECT_EQ(journal->fired, (Names{"Start", "A"}));
    animation->setEnabled(true);
    Frames(1, 0.2f);
    // Enabling starts the default clip over: 0.2 seconds from the start fires Start and A again,
    // where resuming at 0.2 would have reached B.
    EXPECT_EQ(journal->fired, (Names{"Start", "A", "Start", "A"}));
}

TEST_F(AnimationTest, MistakesInSceneDataAreLogged) {
    Animation* animation = Make(Timeline());
    LogCapture log;
    EXPECT_FALSE(animation->Play("Missing"));
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(log.Contains("animation Missing is not on Effect"));

    // Has no Journal, so nothing on the object can take the event.
    GameObject* mute = GameObject::Create("Mute");
    auto* silent = mute->AddComponent<Animation>();
    silent->AddClip(Timeline());
    silent->Play();
    // Cleared so that the message below can only come from the frame. Start is at time 0, so a
    // frame of 0.01 is enough to send it.
    log.Clear();
    runtime.Frame(0.01f);
    EXPECT_TRUE(log.Contains("animation event Start on Mute has no receiver"));
}

}  // namespace
}  // namespace engine
