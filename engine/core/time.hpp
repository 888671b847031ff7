#pragma once

namespace engine {

// The frame clock. The runtime writes these; everything else reads them.
struct Time {
    // Scales game time; 0 pauses physics, game-time routines and scaled tweens.
    static inline float timeScale = 1.0f;
    // The physics step, in game seconds.
    static inline float fixedDeltaTime = 0.02f;
    // Game time that one frame may advance at most, so a stall does not trigger a burst of steps.
    static inline float maximumDeltaTime = 1.0f / 3.0f;

    static inline float deltaTime = 0.0f;  // scaled; fixedDeltaTime inside FixedUpdate
    static inline float unscaledDeltaTime = 0.0f;
    static inline float time = 0.0f;  // game seconds since start
    static inline float fixedTime = 0.0f;
    static inline float unscaledTime = 0.0f;
    // Real seconds since start; with a fixed frame delta it advances by that delta, so scripted
    // runs stay repeatable.
    static inline float realtimeSinceStartup = 0.0f;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        timeScale = 1.0f;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.0f / 3.0f;
        deltaTime = unscaledDeltaTime = time = fixedTime = unscaledTime = realtimeSinceStartup = 0.0f;
        frameCount = 0;
        inFixedTimeStep = false;
    }
};

}  // namespace engine
