#pragma once

namespace orbrace {

// The engine's clocks, in seconds. Game time is scaled by the time scale and restarts at 0
// when a scene is loaded; real time is not scaled. The time scale is the one process-wide
// value the game freezes and resumes the race with.
class Time {
public:
    static constexpr float FIXED_DELTA_TIME = 0.02f;
    // At most this much game time is caught up with fixed steps in one frame.
    static constexpr float MAXIMUM_DELTA_TIME = 0.3333333f;

    // Game time since the current scene was loaded, for short spans.
    static float time() { return static_cast<float>(time_); }
    // The same clock as kept: deadlines are decided on it, since a float summed once a
    // frame falls a frame behind within seconds.
    static double timeAsDouble() { return time_; }
    // Game time of this frame (the fixed step inside FixedUpdate).
    static float deltaTime() { return inFixedStep_ ? FIXED_DELTA_TIME : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    // This frame's real length as the frame loop gave it, unrounded: a replay repeats the
    // frames only with exactly their lengths.
    static double unscaledDeltaAsDouble() { return unscaledDelta_; }
    static double realtimeSinceStartup() { return realtime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    static float fixedDeltaTime() { return FIXED_DELTA_TIME; }
    static bool InFixedStep() { return inFixedStep_; }
    static long frameCount() { return frameCount_; }

private:
    friend class Engine;
    friend class TimeTestAccess;

    static void Reset();
    // What the scene before left of a fixed step goes too: a scene's steps fall on the same
    // frames however it was come to.
    static void ResetSceneTime() {
        time_ = 0.0;
        fixedTime_ = 0.0;
        fixedAccumulator_ = 0.0;
    }
    // Advances the clocks by one frame of `realDelta` seconds; returns the number of fixed
    // steps due this frame.
    static int BeginFrame(double realDelta);
    static void SetInFixedStep(bool inStep) { inFixedStep_ = inStep; }

    static inline double time_ = 0.0;
    static inline double fixedTime_ = 0.0;
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline double unscaledDelta_ = 0.0;
    static inline double realtime_ = 0.0;
    static inline float timeScale_ = 1.0f;
    static inline bool inFixedStep_ = false;
    static inline long frameCount_ = 0;
    static inline double fixedAccumulator_ = 0.0;
};

}  // namespace orbrace
