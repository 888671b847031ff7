#pragma once

namespace engine {

// The frame clock of one runtime. The runtime advances it; everything else reads it through
// Time, apart from the three settings.
struct Clock {
    // Scales game time; 0 pauses physics, game-time routines and scaled tweens.
    float timeScale = 1.0f;
    // The physics step, in game seconds.
    float fixedDeltaTime = 0.02f;
    // Game time that one frame may advance at most, so a stall does not trigger a burst of steps.
    float maximumDeltaTime = 1.0f / 3.0f;
    // When above 0, the host runs every frame with this delta whatever the real time, as a fixed
    // frame delta from the command line does: a replay needs the frames its play had.
    float steadyFrameDelta = 0.0f;

    float deltaTime = 0.0f;  // scaled; fixedDeltaTime inside FixedUpdate
    float unscaledDeltaTime = 0.0f;
    float time = 0.0f;  // game seconds since start
    float fixedTime = 0.0f;
    float unscaledTime = 0.0f;
    // Real seconds since start; with a fixed frame delta it advances by that delta, so scripted
    // runs stay repeatable.
    float realtimeSinceStartup = 0.0f;
    int frameCount = 0;
    bool inFixedTimeStep = false;
};

// The current runtime's clock.
struct Time {
    static float timeScale() { return Current().timeScale; }
    static float fixedDeltaTime() { return Current().fixedDeltaTime; }
    static float maximumDeltaTime() { return Current().maximumDeltaTime; }
    static void SetTimeScale(float scale) { Current().timeScale = scale; }
    static void SetFixedDeltaTime(float step) { Current().fixedDeltaTime = step; }
    static void SetMaximumDeltaTime(float limit) { Current().maximumDeltaTime = limit; }
    static float steadyFrameDelta() { return Current().steadyFrameDelta; }
    // 0 goes back to real time.
    static void SetSteadyFrameDelta(float delta) { Current().steadyFrameDelta = delta; }

    static float deltaTime() { return Current().deltaTime; }
    static float unscaledDeltaTime() { return Current().unscaledDeltaTime; }
    static float time() { return Current().time; }
    static float fixedTime() { return Current().fixedTime; }
    static float unscaledTime() { return Current().unscaledTime; }
    static float realtimeSinceStartup() { return Current().realtimeSinceStartup; }
    static int frameCount() { return Current().frameCount; }
    static bool inFixedTimeStep() { return Current().inFixedTimeStep; }

private:
    static Clock& Current();
};

}  // namespace engine
